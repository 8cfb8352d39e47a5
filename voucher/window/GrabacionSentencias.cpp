#include "voucher/window/GrabacionSentencias.h"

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
