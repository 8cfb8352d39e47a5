/*
 * Answers questions about stored vouchers by querying the database: an account's pending charges,
 * the vouchers made from another one, and the quantity of an article still to be delivered. Abre
 * runs the queries and throws when no open recordset comes back, so its callers can read at once.
 * Origen gives the two questions about linked vouchers the same starting condition. Only the
 * charges query handles its own errors here; in the others they reach the caller.
 */
#include "voucher/stored/Vinculos.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "stock/LiteralStock.h"

namespace guardados {

namespace {

// Never returns a null or closed recordset; the error has the number and text of the ADO one for a
// closed object.
ado::RecordsetPtr Abre(const QString& sql) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sql, rs);
  if (!rs || rs->State() != ado::adStateOpen)
    throw vb::RuntimeError(3704,
                           QStringLiteral("Operation is not allowed when the object is closed."));
  return rs;
}

// The text ends inside the WHERE clause, so callers narrow it by adding further AND conditions.
QString Origen(const QString& TC, const QString& SucNroLetra) {
  return QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") +
         stock::Texto(gUtiles().FormateaCodigo(TC.trimmed(), 4)) +
         QStringLiteral(" AND COMPROBANTEORIGEN = ") + stock::Texto(SucNroLetra.trimmed());
}

// Reads one field of the first row only. No row and a Null both give 0, which matters for a SUM:
// over no rows it returns one row with Null.
double Primero(const QString& sql, const char* campo) {
  ado::RecordsetPtr rs = Abre(sql);
  if (rs->EOF()) return 0;
  const QVariant v = rs->Fields(QString::fromLatin1(campo)).Value();
  return vb::IsNull(v) ? 0 : vb::CDbl(v);
}

}  // namespace

vb::Currency ImporteCargosReales(const QString& Cuenta) {
  vb::Currency importe;
  vb::RunStep(
      [&] {
        ado::RecordsetPtr rs =
            Abre(QStringLiteral(
                     "SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ") +
                 stock::Texto(Cuenta.trimmed()));
        if (!rs->EOF())
          importe = gUtiles().ConvierteMoneda(rs->Fields(QStringLiteral("Importe")).Value());
      },
      [&](int) {
        const vb::ErrorAnswer r = vb::AnswerOfBox(
            gDB().TratamientoErrores(ErrorActual(), 18, QStringLiteral("ImporteCargosReales@")));
        // For any answer other than Retry the result is set to zero, so the caller gets no
        // half-read amount.
        if (r != vb::ErrorAnswer::Retry) importe = vb::Currency();
        return r;
      });
  return importe;
}

void ControlDeCargosReales(FormularioCargosReales& FrmCtrlCargosReales, const QString& Cliente,
                           const QString& Matricula) {
  FrmCtrlCargosReales.Muestra(Cliente, Matricula);
}

bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                     const QString& Complemento, bool TenerEnCuentaAnulados) {
  // The origin's complement is a number column: an empty complement is the voucher's 0.
  QString sql = Origen(TC, SucNroLetra) + QStringLiteral(" AND COMPLEMENTOORIGEN = ") +
                stock::Texto(Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento) +
                QStringLiteral(" ");
  // Unless voided vouchers are asked for, a voucher whose only descendants are voided counts as
  // not linked.
  if (!TenerEnCuentaAnulados) sql += QStringLiteral(" AND ANULADA = 0");
  return !Abre(sql)->EOF();
}

// Voided vouchers are left out; two linked ones of 100 and 50 give 150, and none gives zero.
vb::Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra) {
  ado::RecordsetPtr rs = Abre(Origen(TC, SucNroLetra) + QStringLiteral(" AND ANULADA = 0"));
  vb::Currency total;
  // A linked voucher without an amount adds nothing.
  for (; !rs->EOF(); rs->MoveNext())
    total += gUtiles().ConvierteMoneda(rs->Fields(QStringLiteral("Importe")).Value());
  return total;
}

// With 10 ordered and 4 applied, 6 are pending. With 12 applied the result is 0, but Aplicado
// still receives 12, so a caller can notice the excess.
double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                       double* Aplicado) {
  // Both queries share this ending; its first parenthesis closes the one each of them opens before
  // TC.
  const QString resto = QStringLiteral(") AND IDCOMPROBANTE = ") +
                        stock::Texto(SucNroLetra.trimmed()) + QStringLiteral(" AND IDARTICULO = ") +
                        stock::Texto(gUtiles().FormateaCodigo(IdArticulo.trimmed(), 25));
  // The ordered quantity is that of the first matching row, while the applied one below is a sum
  // over all the movements.
  const double pedido = Primero(
      QStringLiteral("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE (TC = ") +
          stock::Texto(TC) + resto,
      "Cantidad");
  const double aplicado = Primero(
      QStringLiteral("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_ZX_Almacen_Cons WHERE (TC = ") +
          stock::Texto(TC) + resto,
      "Cantidad");
  if (Aplicado) *Aplicado = aplicado;
  return pedido >= aplicado ? pedido - aplicado : 0;
}

}  // namespace guardados
