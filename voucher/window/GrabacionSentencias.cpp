#include "voucher/window/GrabacionSentencias.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "stock/LiteralStock.h"
#include "voucher/window/DatosComprobante.h"

namespace vwin {

using stock::Texto;

QString SentenciaBorraStock(const DatosComprobante& d) {
  return QStringLiteral("DELETE ZX_ALMACEN WHERE TC = ") +
         Texto(gUtiles().FormateaCodigo(d.TC.trimmed(), 4)) +
         QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(d.Clave.trimmed()) +
         QStringLiteral(" AND IDCOMPLEMENTO = ") + stock::Entero(d.IdComplemento.toLongLong());
}

QString SentenciaBorraAsientos(const DatosComprobante& d) {
  return QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC=") + Texto(d.TC) +
         QStringLiteral(" AND SUCURSAL=") + Texto(d.Sucursal) + QStringLiteral(" AND NUMERO=") +
         Texto(d.Numero) + QStringLiteral(" and LETRA=") + Texto(d.Letra);
}

QString SentenciaObservaciones(const DatosComprobante& d) {
  return QStringLiteral("UPDATE ZX_ALMACEN SET CONTROLADOPOR = ") + Texto(d.Observaciones) +
         QStringLiteral(" WHERE TC = ") + Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
         Texto(d.Clave);
}

QStringList SentenciasDevolucionesParte(const DatosComprobante& d) {
  const Dll_Utiles& u = gUtiles();
  const QString parte =
      QStringLiteral(" FROM ZX_ALMACEN n WHERE n.TC = ") +
      Texto(u.FormateaCodigo(d.TC.trimmed(), 4)) + QStringLiteral(" AND n.IDCOMPROBANTE = ") +
      Texto(d.Clave.trimmed()) + QStringLiteral(" AND n.IDCOMPLEMENTO = ") +
      stock::Entero(d.IdComplemento.toLongLong()) + QStringLiteral(" AND ISNULL(n.Anulado, 0) = 0");
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT DISTINCT n.id, n.Secuencia, n.IdArticulo, ISNULL(n.NroLote, '')") +
      parte + QStringLiteral(" AND n.id IN (SELECT b.Id_Origen FROM ZX_ALMACEN b WHERE b.TC = ") +
      Texto(u.FormateaCodigo(QStringLiteral("DVPE"), 4)) + QStringLiteral(")"));
  QStringList r;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString id = u.ObtieneValorCampo(rs->Fields(0)).trimmed();
    const QString articulo =
        QStringLiteral(" AND n.IdArticulo = ") + Texto(u.ObtieneValorCampo(rs->Fields(2)));
    const QString lote =
        QStringLiteral(" AND ISNULL(n.NroLote, '') = ") + Texto(u.ObtieneValorCampo(rs->Fields(3)));
    const QString secuencia = QStringLiteral(" AND n.Secuencia = ") +
                              stock::NumeroTexto(u.ObtieneValorCampo(rs->Fields(1)));
    auto nueva = [&](const QString& condicion) {
      return QStringLiteral("(SELECT MIN(n.id)") + parte + condicion + QStringLiteral(")");
    };
    // The same line of the part if it is still there, else a line of the same article and
    // lot, else of the same article; with none, the return keeps what it named.
    r << QStringLiteral("UPDATE ZX_ALMACEN SET Id_Origen = ISNULL(") +
             nueva(secuencia + articulo + lote) + QStringLiteral(", ISNULL(") +
             nueva(articulo + lote) + QStringLiteral(", ISNULL(") + nueva(articulo) +
             QStringLiteral(", Id_Origen))) WHERE TC = ") +
             Texto(u.FormateaCodigo(QStringLiteral("DVPE"), 4)) +
             QStringLiteral(" AND Id_Origen = ") + stock::NumeroTexto(id);
  }
  return r;
}

QString FechaHoraSQL(const QDateTime& momento) {
  return Texto(momento.toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
}

QString SentenciasSolicitud(long nroSolicitud, const QDateTime& confirmacion) {
  const QString nro = Texto(QString::number(nroSolicitud));
  return QStringLiteral("UPDATE SolicitudPnl SET finalizada = 1 WHERE NroSolicitud = ") + nro +
         QStringLiteral("\r\nUPDATE SolicitudPnlDet SET FhHsConfirmacion =") +
         FechaHoraSQL(confirmacion) + QStringLiteral(" WHERE NroSolicitud = ") + nro;
}

}  // namespace vwin
