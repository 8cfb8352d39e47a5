/*
 * Annuls a stored voucher as a single batch of SQL. AnulaComprobante checks rights and state, asks
 * the operator, and has SentenciasAnulacion gather the statements into one text, which is then
 * sent and confirmed in one transaction. The reads that choose those statements run while the text
 * is being built, when the voucher's rows still count as in force, so the queries about other
 * receptions must leave it out themselves. Refusals and failed transactions set mHayError in the
 * window's state, and a completed one clears it. A transfer's copy in another company is dealt
 * with after the commit here.
 */
#include "voucher/window/AnulacionComprobante.h"

#include "accounting/ActualizaBuchon.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGrabacion.h"
#include "platform/dialogs/MsgBox.h"
#include "stock/LiteralStock.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/window/CopiaOtraEmpresa.h"
#include "voucher/window/DatosComprobante.h"
#include "voucher/window/GrabacionComprobante.h"
#include "voucher/window/GrabacionLote.h"
#include "voucher/window/GrabacionSentencias.h"
#include "voucher/window/VentanaComprobante.h"

namespace vwin {

using stock::Texto;

namespace {

const QString kTitulo = QStringLiteral("Aviso al operador");

// Literal type codes go through FormateaCodigo before they are compared with a stored TC or placed
// in a query, so both sides have the same form.
QString Codigo(const char* tc) { return gUtiles().FormateaCodigo(QString::fromLatin1(tc), 4); }

bool EsTipo(const QString& tc, const char* codigo) {
  return tc.compare(Codigo(codigo), Qt::CaseInsensitive) == 0;
}

// Starts with a space so that it can follow a FROM or a SET directly, and callers append further
// AND conditions. A voucher can have several rows in ZX_ALMACEN; type and key together select all
// of them.
QString DelComprobante(const DatosComprobante& d) {
  return QStringLiteral(" WHERE TC = ") + Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
         Texto(d.Clave);
}

// Why this session may not annul a stored voucher: the right to change stored vouchers (the
// mode's), and for a transfer the administrator's, both read again now; empty when it may.
QString SinDerecho(const EstadoVentana& e) {
  if (!e.gPermiteModificar)
    return QStringLiteral(
        "En este modo no se pueden anular comprobantes guardados: el comprobante no fue "
        "anulado.");
  // Vouchers that are not transfers leave here, without the user lookup.
  if (!e.pEsTransferencia) return QString();
  QVariant tipo = 8;
  const bool administrador = ValorBooleano(
      gDB().DatosTabla(QStringLiteral("TA_USUARIOS"), gUsuarioLogeado,
                       QStringLiteral("Administrador"), QStringLiteral("nombre"), tipo),
      false);
  return administrador ? QString()
                       : QStringLiteral(
                             "Solo un administrador puede anular una transferencia: el "
                             "comprobante no fue anulado.");
}

// Why the voucher cannot be annulled: never saved, or annulled already; empty when it can.
QString Impedimento(const DatosComprobante& d) {
  // Both counts share this FROM and WHERE. Of a voucher with three rows, one still at Anulado 0 or
  // NULL is enough to let it be annulled; it is refused as already annulled when all three are
  // marked.
  const QString desde = QStringLiteral(" FROM ZX_ALMACEN with(nolock)") + DelComprobante(d);
  const QString nombre = QStringLiteral("El comprobante ") + d.TC.trimmed() + QLatin1Char(' ') +
                         d.Clave + QStringLiteral(" ");
  if (stock::PrimerValor(QStringLiteral("SELECT COUNT(*)") + desde).toLongLong() == 0)
    return nombre + QStringLiteral("no está grabado: no hay nada que anular.");
  if (stock::PrimerValor(QStringLiteral("SELECT COUNT(*)") + desde +
                         QStringLiteral(" AND ISNULL(Anulado, 0) = 0"))
          .toLongLong() == 0)
    return nombre + QStringLiteral("ya está anulado.");
  return QString();
}

// The receptions of an order still in force, the one being annulled left out.
QString RecepcionesVigentes(const DatosComprobante& d, const QString& orden, const char* alias) {
  // The columns carry an alias because this clause also runs as a subquery inside updates of the
  // order tables. The last condition drops the voucher itself, whose rows are not yet marked when
  // the statements are being chosen.
  const QString z = QString::fromLatin1(alias);
  return QStringLiteral(" WHERE ") + z + QStringLiteral(".TC = ") + Texto(Codigo("IR")) +
         QStringLiteral(" AND ") + z + QStringLiteral(".Tc_Origen = ") + Texto(Codigo("OC")) +
         QStringLiteral(" AND ") + z + QStringLiteral(".IdComprobante_Origen = ") + Texto(orden) +
         QStringLiteral(" AND ISNULL(") + z + QStringLiteral(".Anulado, 0) = 0 AND ") + z +
         QStringLiteral(".IdComprobante <> ") + Texto(d.Clave);
}

QStringList OrdenesRecibidas(const DatosComprobante& d) {
  QStringList ordenes;
  // DISTINCT, because several rows of a reception can come from the same order, and one set of
  // statements per order is enough.
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT DISTINCT IdComprobante_Origen FROM ZX_ALMACEN with(nolock)") +
      DelComprobante(d) + QStringLiteral(" AND Tc_Origen = ") + Texto(Codigo("OC")) +
      QStringLiteral(" ORDER BY IdComprobante_Origen"));
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString orden = gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
    // A blank or "0" origin names no order and would otherwise produce updates for a key that is
    // not one.
    if (!orden.isEmpty() && orden != QLatin1String("0")) ordenes << orden;
  }
  return ordenes;
}

QStringList SentenciasOrden(const DatosComprobante& d, const QString& orden) {
  const QString donde = QStringLiteral(" WHERE TC = ") + Texto(Codigo("OC")) +
                        QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(orden);
  // The latest reception in force gives the order its date and its mark.
  const QString ultima = stock::PrimerValor(
      QStringLiteral("SELECT TOP 1 z.IdComprobante FROM ZX_ALMACEN z with(nolock)") +
      RecepcionesVigentes(d, orden, "z") +
      QStringLiteral(" GROUP BY z.IdComprobante ORDER BY MAX(z.Fecha) DESC, z.IdComprobante DESC"));
  // With no other reception in force the order returns to unreceived: no date, no mark, zero
  // quantities. If receptions 15 and 18 served the order and 18 is annulled, ultima is 15 and the
  // statements further down apply instead.
  if (ultima.trimmed().isEmpty())
    return {QStringLiteral("UPDATE C_MV_CPTE SET fecharecepcion=null, cerrada=0") + donde,
            QStringLiteral("UPDATE C_MV_CPTEinsumos SET controladopor='', Recepcionado = 0, "
                           "RecepcionadoUD = 0") +
                donde};
  // Correlated sum for each order line, matched by article without leading blanks. Received
  // quantities of 10 and 4 become 10 when the reception of 4 is annulled; ISNULL gives 0 for an
  // article the remaining receptions do not contain.
  auto suma = [&](const char* columna) {
    return QStringLiteral("ISNULL((SELECT SUM(z.") + QString::fromLatin1(columna) +
           QStringLiteral(") FROM ZX_ALMACEN z") + RecepcionesVigentes(d, orden, "z") +
           QStringLiteral(" AND LTRIM(z.IdArticulo) = LTRIM(C_MV_CPTEinsumos.IDARTICULO)), 0)");
  };
  // The quantities are recomputed from the remaining receptions rather than subtracted, so the
  // result does not depend on what the order held before. cerrada goes to 0 here too: the order
  // reopens even if other receptions remain.
  return {QStringLiteral("UPDATE C_MV_CPTE SET fecharecepcion=(SELECT MAX(z.Fecha) FROM "
                         "ZX_ALMACEN z") +
              RecepcionesVigentes(d, orden, "z") + QStringLiteral("), cerrada=0") + donde,
          QStringLiteral("UPDATE C_MV_CPTEinsumos SET controladopor=") +
              Texto(QStringLiteral("RECEPCIONADO|") + ultima.trimmed()) +
              QStringLiteral(", Recepcionado = ") + suma("Cantidad") +
              QStringLiteral(", RecepcionadoUD = ") + suma("CantidadUD") + donde};
}

// The inventory the adjustment closed is open again.
QStringList SentenciasInventario(const DatosComprobante& d) {
  const QString inventario = stock::PrimerValor(
      QStringLiteral("SELECT TOP 1 IDINVENTARIO FROM MV_INVENTARIOSCAB with(nolock) WHERE "
                     "LTRIM(RTRIM(AjusteStock)) = ") +
      Texto(d.Clave) + QStringLiteral(" ORDER BY IDINVENTARIO"));
  // An adjustment that no inventory names adds nothing to the batch.
  if (inventario.trimmed().isEmpty()) return {};
  // Emptying AJUSTESTOCK also cuts the link by which the query above found the inventory.
  return {QStringLiteral("UPDATE MV_INVENTARIOSCAB SET FINALIZADA=0, consolidado = 0, "
                         "AJUSTESTOCK='' WHERE IDINVENTARIO=") +
          stock::Entero(inventario.trimmed().toLongLong())};
}

QStringList SentenciasAnulacion(VentanaComprobante& v, const DatosComprobante& d) {
  QStringList s;
  s << QStringLiteral("UPDATE ZX_ALMACEN SET Anulado = 1") + DelComprobante(d);
  // These rows have a type and key of their own and point back to the voucher through their origin
  // columns, so the first update does not reach them.
  s << QStringLiteral("UPDATE zx_almacen SET anulado=1 WHERE TC=") + Texto(Codigo("PE")) +
           QStringLiteral(" and TC_ORIGEN=") + Texto(d.TC) +
           QStringLiteral(" AND IDCOMPROBANTE_ORIGEN = ") + Texto(d.Clave);
  if (EsTipo(d.TC, "IR")) s << SentenciasRecepcionOrdenes(d);
  if (EsTipo(d.TC, "AJP")) s << SentenciasInventario(d);
  QString auditoria;
  // The audit text comes back through the last argument and joins the batch, so it is sent
  // together with the changes it records.
  ActualizaBuchon(d.TC, d.Clave, QStringLiteral("0"), v.Estado().mEsAlta,
                  v.Estado().mEsModificacion, true, &auditoria);
  s << auditoria;
  s << SentenciaBorraAsientos(d);
  return s;
}

void Informa(const QString& texto, int icono) {
  dialogs::MsgBox(texto, icono | dialogs::vbOKOnly, kTitulo);
}

}  // namespace

QStringList SentenciasRecepcionOrdenes(const DatosComprobante& d) {
  QStringList s;
  // A reception with no purchase order behind it gives an empty list.
  for (const QString& orden : OrdenesRecibidas(d)) s << SentenciasOrden(d, orden);
  return s;
}

void AnulaComprobante(VentanaComprobante& v, const DatosComprobante& d) {
  EstadoVentana& e = v.Estado();
  QString impedimento, texto;
  // Step 3 has no branch, so setting paso to 3 ends the run with nothing more done. The batch is
  // sent after the run, outside the steps.
  const bool hecho = vb::RunSteps(
      1, 3,
      [&](int& paso) {
        if (paso == 1) {
          impedimento = SinDerecho(e);
          if (impedimento.isEmpty()) impedimento = Impedimento(d);
          if (!impedimento.isEmpty()) paso = 3;
        } else if (paso == 2) {
          if (dialogs::MsgBox(QStringLiteral("¿Realmente desea anular este comprobante?"),
                              dialogs::vbQuestion | dialogs::vbYesNo, kTitulo) != dialogs::vbYes) {
            Informa(QStringLiteral("El Comprobante no fue anulado"), dialogs::vbInformation);
            paso = 3;
          } else {
            // texto is filled nowhere else; staying empty is how the code after the run knows that
            // the operator declined.
            texto = TextoLote(QString(), SentenciasAnulacion(v, d));
          }
        }
      },
      [&](int) { return AlFallarActualizarDatos(v); });
  if (!hecho) return;
  if (!impedimento.isEmpty()) {
    e.mHayError = true;
    Informa(impedimento, dialogs::vbExclamation);
    return;
  }
  if (texto.isEmpty()) return;  // the operator said No

  TransaccionLote transaccion(gDB());
  ErroresLote errores;
  // Confirma is not tried when Envia has failed; either way errores holds what is logged and shown
  // below.
  if (!transaccion.Envia(texto, errores) || !transaccion.Confirma(errores)) {
    e.mHayError = true;
    QString proceso = NombreEjecutable();
    GrabaAuxErr(texto, proceso, errores.numero, errores.mensajes);
    dialogs::MsgBox(QStringLiteral("El Comprobante no fue anulado") + QStringLiteral("\r\n\r\n") +
                        errores.mensajes,
                    dialogs::vbCritical, QStringLiteral("Aviso al Operador!"));
    return;
  }
  // Annulled: also after a step the operator had retried.
  e.mHayError = false;
  // The copy in the other company's database is marked there; it tells its own outcome.
  if (e.pEsTransferencia && CopiaAplica(v)) {
    // Runs after the commit above, so a failure in the other company leaves the voucher annulled
    // here.
    AnulaCopiaOtraEmpresa(v, d);
    return;
  }
  Informa(QStringLiteral("El Comprobante fue anulado con éxito"), dialogs::vbInformation);
}

}  // namespace vwin
