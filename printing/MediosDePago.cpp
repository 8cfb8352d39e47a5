/*
 * Works out how a voucher was paid, as an amount and a text for each of cash, card, cheque and
 * other means. The receipts applied to the voucher are found first, then the ledger entries of
 * each one are read and added line by line to the group of their means of payment. The groups
 * write straight into the result through pointers, so nothing has to be copied back at the end.
 */
#include "data/Dll_Utiles.h"
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"

namespace impresion {

namespace {

// One group of the result: importe and texto point into the MediosDePago being filled, which must
// outlive it. primera keeps the first description that was not empty.
struct Grupo {
  vb::Currency* importe;
  QString* texto;
  const char* palabra;
  QString primera;
};

// The four groups of the result, filled line by line of the receipts' entries.
struct Grupos {
  explicit Grupos(MediosDePago& m)
      : efectivo{&m.ImporteEfectivo, &m.TextoEfectivo, "EFECTIVO", {}},
        tarjeta{&m.ImporteTarjeta, &m.TextoTarjeta, "TARJETA", {}},
        cheque{&m.ImporteCheque, &m.TextoCheque, "CHEQUE", {}},
        otros{&m.ImporteOtros, &m.TextoOtros, "OTROS", {}} {}

  // Adds the current entry to its group; a code other than EF, TJ or CH goes to otros.
  void suma(const ado::RecordsetPtr& rs) {
    const QString medio = TextoCampo(rs, "mediodepago");
    auto es = [&](const char* c) {
      return medio.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
    };
    Grupo& g = es("EF") ? efectivo : es("TJ") ? tarjeta : es("CH") ? cheque : otros;
    const QVariant descripcion = rs->Fields(QStringLiteral("DESCRIPCION")).Value();
    const QVariant importe = rs->Fields(QStringLiteral("importe")).Value();
    // A null description or amount stops the whole calculation with error 94 instead of counting
    // as empty or zero.
    if (descripcion.isNull() || importe.isNull())
      throw vb::RuntimeError(94, QStringLiteral("Uso no válido de Null"));
    const QString d = descripcion.toString();
    // The description is compared with the group's first one, ignoring case: "Caja 1" followed by
    // "Caja 2" turns the cash text into "EFECTIVO".
    if (g.primera.isEmpty()) g.primera = d;
    *g.texto = d.compare(g.primera, Qt::CaseInsensitive) == 0 ? d : QLatin1String(g.palabra);
    const vb::Currency v = gUtiles().ConvierteMoneda(TextoCampo(rs, "importe"));
    // Debits add and everything else subtracts, so a debit of 100 and a credit of 30 leave 70.
    if (TextoCampo(rs, "DEBE-HABER").compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
      *g.importe += v;
    else
      *g.importe -= v;
  }

  Grupo efectivo, tarjeta, cheque, otros;
};

}  // namespace

// No handler of its own: a failure reaches the voucher print's.
MediosDePago ObtieneMediosDePago(const QString& TC, const QString& IdComprobante) {
  MediosDePago m;
  const QString recibo = TC.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("CBFP")
                             : QStringLiteral("CBCT");
  // The voucher number is cut by position into branch (4), number (8) and letter (1):
  // "000100001234A" gives "0001", "00001234" and "A".
  const ado::RecordsetPtr ap = AbreConsulta(
      QStringLiteral("select * from mv_aplicacion where (tc = ? ) and sucursal_origen = ? and "
                     "numero_origen = ? and letra_origen = ?"),
      {recibo, IdComprobante.left(4), IdComprobante.mid(4, 8), IdComprobante.mid(12, 1)});
  Grupos grupos(m);
  // Every receipt applied to the voucher paid part of it; each one counts once.
  QStringList vistos;
  for (; !ap->EOF(); ap->MoveNext()) {
    const QString sucursal = TextoCampo(ap, "Sucursal"), numero = TextoCampo(ap, "Numero"),
                  letra = TextoCampo(ap, "letra");
    // The bars keep the three parts apart, so different receipts cannot join into the same key.
    const QString clave = sucursal + u'|' + numero + u'|' + letra;
    if (vistos.contains(clave)) continue;
    vistos << clave;
    // The join supplies the account's description and drops entries whose account is not in
    // ma_cuentas; entries without a means of payment are left out too.
    const ado::RecordsetPtr rs = AbreConsulta(
        QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from "
                       "mv_asientos INNER JOIN ma_cuentas on cuenta = codigo where tc = ? and "
                       "sucursal = ? and numero = ? and letra = ?  and not MedioDePago is null"),
        {recibo, sucursal, numero, letra});
    for (; !rs->EOF(); rs->MoveNext()) grupos.suma(rs);
  }
  return m;
}

}  // namespace impresion
