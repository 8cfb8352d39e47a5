/*
 * Gives the module one form for voucher types, SQL literals and numbers, and wraps the queries and
 * error handling it shares. A read goes through Consulta, then HayFila, then Valor: HayFila covers
 * the null, closed and finished recordset, and Valor reads the current row without testing it.
 */
#include "accounting/Comun.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace contab {

QString CodigoTC(const QString& tc) { return gUtiles().FormateaCodigo(vb::Trim(tc), 4); }

// Both sides pass through CodigoTC, so blanks around a type do not matter.
bool EsTipo(const QString& tc, const QStringList& tipos) {
  const QString codigo = CodigoTC(tc);
  for (const QString& t : tipos)
    if (codigo.compare(CodigoTC(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString Texto(const QVariant& valor) { return gDB().SQLValue(valor, QStringLiteral("'")); }

QString Numero(const QVariant& valor) { return gDB().SQLValue(valor, QStringLiteral("@")); }

// Pads but does not cut: 7 gives "0007" and 12345 stays "12345".
QString Sucursal4(qint64 sucursal) {
  return QString::number(sucursal).rightJustified(4, QLatin1Char('0'));
}

QString Numero8(qint64 numero) {
  return QString::number(numero).rightJustified(8, QLatin1Char('0'));
}

qint64 Entero(const QVariant& valor) {
  if (vb::IsNull(valor)) return 0;
  return qint64(vb::Val(valor));
}

ado::RecordsetPtr Consulta(const QString& sql) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sql, rs, gDB().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  return rs;
}

bool HayFila(const ado::RecordsetPtr& rs) {
  return rs && rs->State() == ado::adStateOpen && !rs->EOF();
}

QString Valor(const ado::RecordsetPtr& rs, const QString& campo) {
  return gUtiles().ObtieneValorCampo(rs->Fields(campo));
}

bool TieneCampo(const ado::RecordsetPtr& rs, const QString& campo) {
  return rs->Fields().indexOf(campo) >= 0;
}

// The step gets its number by reference and may change it; callers set it to the last step to
// finish early.
bool PasosConErrores(const QString& rutina, int ultimo, const std::function<void(int&)>& paso) {
  return vb::RunSteps(1, ultimo, paso, [&](int) {
    return vb::AnswerOfBox(gDB().TratamientoErrores(ErrorActual(), 18, rutina));
  });
}

bool PasoConErrores(const QString& rutina, const std::function<void()>& paso) {
  return PasosConErrores(rutina, 1, [&](int&) { paso(); });
}

}  // namespace contab
