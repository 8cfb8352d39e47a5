/*
 * Builds the semicolon-separated list of mail addresses that a voucher of a given type goes to for
 * one account. The account's contacts flagged for that type come first, and the account's own
 * additional data is read only when they give no address.
 */
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"

namespace impresion {

namespace {

bool EsTipo(const QString& tc, std::initializer_list<const char*> tipos) {
  for (const char* t : tipos)
    if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Accepts a flag stored as a number, a boolean or the text "true"; null counts as not set.
bool Marcado(const ado::RecordsetPtr& rs, const char* campo) {
  const QVariant v = rs->Fields(QLatin1String(campo)).Value();
  return !v.isNull() &&
         (v.toInt() != 0 || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
}

}  // namespace

QString ObtieneMailsCuenta(const QString& TC, const QString& Cuenta) {
  QString r;
  const ado::RecordsetPtr rs = AbreConsulta(
      QStringLiteral("Select * from ma_contactos where CuentaRel = ? and email <> ''"), {Cuenta});
  // Each family has its own flag: a contact for work orders only still gets them.
  const char* bandera = EsTipo(TC, {"OT"}) ? "MAILOT" : EsTipo(TC, {"OC"}) ? "MAILOC" : "mailPGCB";
  for (; !rs->EOF(); rs->MoveNext())
    if (Marcado(rs, bandera)) r += TextoCampo(rs, "EMail") + u';';
  // Reached when there are no contacts, or none of them has the flag for this type.
  if (r.trimmed().isEmpty()) {
    const ado::RecordsetPtr adic = AbreConsulta(
        QStringLiteral("SELECT mail FROM ma_cuentasadic WHERE LTRIM(RTRIM(Codigo)) = ?"),
        {Cuenta.trimmed()});
    r = adic->EOF() ? QString() : TextoCampo(adic, "mail").trimmed();
  }
  // Drops the last separator only: "a;b;" becomes "a;b".
  if (!r.trimmed().isEmpty() && r.trimmed().endsWith(u';')) r = r.trimmed().chopped(1);
  return r;
}

}  // namespace impresion
