// The checks of the header's motive, origin voucher, number, date and account fields.
#include "voucher/entry/CampoValida.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/CargaOrigen.h"

namespace {

QString Valor(const ado::RecordsetPtr& rs, const char* c) {
  return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c)));
}

QString Rellena(const QString& valor, const char* formato) {
  if (!gUtiles().EsNumerico(valor)) return valor;
  return vb::Format(gUtiles().ConvierteEntero(valor), QLatin1String(formato));
}

}  // namespace

QString ValidadorCampos::motivo(const QString& valor) {
  if (valor.isEmpty()) return QStringLiteral("Debe Informar el Motivo de Stock");
  const ado::RecordsetPtr rs =
      stock::Consulta(QStringLiteral("SELECT Descripcion FROM V_TA_MotivoStock with(nolock) WHERE "
                                     "LTRIM(RTRIM(IdMotivoStock)) = ") +
                      stock::Texto(valor));
  if (rs->EOF()) {
    v_.MuestraMotivo(QStringLiteral("..."));
    return QStringLiteral("El motivo de Stock Informado es Inexistente");
  }
  v_.MuestraMotivo(Valor(rs, "Descripcion").trimmed());
  return QString();
}

QString ValidadorCampos::numeroOrigen(const QString& campo, const QString& valor,
                                      const char* formato) {
  if (formato) {
    v_.PonCampo(campo, Rellena(valor, formato));
    return QString();
  }
  v_.PonCampo(campo, valor);
  OrigenCarga o;
  o.tipo = v_.Campo(QStringLiteral("TC_Origen"));
  o.sucursal = v_.Campo(QStringLiteral("SUCURSAL_O"));
  o.numero = v_.Campo(QStringLiteral("NUMERO_O"));
  o.letra = valor;
  o.tipoComprobante = v_.TipoComprobante();
  EstadoOrigen e{CpteOrigenTC, CpteOrigenId};
  // its own message tells a bad origin; the save checks it again
  ValidaOrigen(o, e, remota, [this](const QString& m) { v_.MuestraMensaje(m); });
  CpteOrigenTC = e.TcCpteOrigen, CpteOrigenId = e.SucNroLetraOrigen;
  return QString();
}

QString ValidadorCampos::tipoOrigen(const QString& valor) {
  OrigenCarga o;
  const bool escaneado = DescomponeOrigenEscaneado(valor, o);
  if (escaneado) {
    v_.PonCampo(QStringLiteral("SUCURSAL_O"), o.sucursal);
    v_.PonCampo(QStringLiteral("NUMERO_O"), o.numero);
    v_.PonCampo(QStringLiteral("LETRA_O"), o.letra);
    v_.PonCampo(QStringLiteral("TC_Origen"), o.tipo);
  }
  // a storeroom request named as the origin ties the voucher to it
  const QString tipo = escaneado ? o.tipo : valor.trimmed();
  if (stock::Igual(tipo, QStringLiteral("SPNL")) && !v_.LlamadaInterna()) {
    const QString clave = v_.Campo(QStringLiteral("SUCURSAL_O")).trimmed() +
                          v_.Campo(QStringLiteral("NUMERO_O")).trimmed() +
                          v_.Campo(QStringLiteral("LETRA_O")).trimmed();
    if (!stock::Consulta(QStringLiteral("SELECT TOP 1 nrosolicitud FROM SolicitudPNLdet "
                                        "with(nolock) WHERE NROSOLICITUD = ") +
                         stock::Texto(clave))
             ->EOF())
      v_.PonModoSolicitud(true);
  }
  if (escaneado) v_.CargarOrigen();
  return QString();
}

QString ValidadorCampos::numeroPropio(const QString& campo, const QString& valor) {
  const bool sucursal = stock::Igual(campo, QStringLiteral("SUCURSAL"));
  if (!gUtiles().EsNumerico(valor))
    return sucursal ? QStringLiteral("El campo sucursal debe ser un dato numerico")
                    : QStringLiteral("El campo numero debe ser un dato numerico");
  v_.PonCampo(campo, Rellena(valor, sucursal ? "0000" : "00000000"));
  return QString();
}

QString ValidadorCampos::fecha(const QString& valor) {
  if (!vb::IsDate(valor)) return QStringLiteral("La Fecha Ingresada no es válida!!!");
  return QString();
}

QString ValidadorCampos::cuenta(const QString& valor) {
  if (stock::Consulta(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS with(nolock) WHERE "
                                     "LTRIM(RTRIM(CODIGO)) = ") +
                      stock::Texto(valor))
          ->EOF())
    return QStringLiteral("La Cuenta Informada no Existe!!!");
  return QString();
}

QString ValidadorCampos::letra() {
  const QString clave =
      (vb::Format(gUtiles().ConvierteEntero(v_.Campo(QStringLiteral("SUCURSAL"))), "0000") +
       vb::Format(gUtiles().ConvierteEntero(v_.Campo(QStringLiteral("NUMERO"))), "00000000") +
       v_.Campo(QStringLiteral("LETRA")).trimmed())
          .trimmed();
  const QString tipo = v_.TipoComprobante();
  const bool grabando = v_.GrabandoComprobante();
  const bool spnl = stock::Igual(tipo, QStringLiteral("SPNL"));
  if (!spnl && !grabando) v_.AsignarNumeroComprobante();
  const QString buscado = stock::Igual(tipo, QStringLiteral("DVPE")) ? QStringLiteral("PE") : tipo;
  if (spnl) {
    const ado::RecordsetPtr s = stock::Consulta(
        QStringLiteral("SELECT TOP 1 * FROM SolicitudPNLdet with(nolock) WHERE NROSOLICITUD = ") +
        stock::Texto(clave));
    if (s->EOF()) return QStringLiteral("No existe el numero de solicitud buscado!");
    if (!grabando && !v_.LlamadaInterna()) {
      OrigenDesdeSolicitud = true;
      CpteOrigenTC = Valor(s, "TcOrigen");
      CpteOrigenId = Valor(s, "cpteorigen");
      v_.PonCampo(QStringLiteral("TC_Origen"), CpteOrigenTC);
      v_.PonCampo(QStringLiteral("SUCURSAL_O"), CpteOrigenId.mid(0, 4));
      v_.PonCampo(QStringLiteral("NUMERO_O"), CpteOrigenId.mid(4, 8));
      v_.PonCampo(QStringLiteral("LETRA_O"), CpteOrigenId.mid(12, 1));
    }
  }
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT * FROM zx_almacen with(nolock) WHERE idcomprobante = ") +
      stock::Texto(clave) + QStringLiteral(" AND tc = ") + stock::Texto(stock::Codigo(buscado, 4)));
  if (!rs->EOF()) return letraGuardada(rs, tipo, clave);
  if (stock::Igual(tipo, QStringLiteral("DVPE")))
    return QStringLiteral("El Parte de Egreso Informado no Existe!");
  EsAlta = true, EsModificacion = EsBaja = false;
  if (!v_.NombreModelo().isEmpty()) v_.DetalleOn(true);
  v_.GrabaAutosave();
  return QString();
}

QString ValidadorCampos::letraGuardada(const ado::RecordsetPtr& rs, const QString& tipo,
                                       const QString& clave) {
  const bool grabando = v_.GrabandoComprobante();
  if (!v_.PermiteModificar() && !grabando)
    return QStringLiteral(
        "El comprobante ya existe, para modificarlo debe seleccionar la opción Carga y "
        "Modificación!");
  if (!grabando) EsModificacion = true, EsAlta = EsBaja = false;
  if (stock::Bandera(Valor(rs, "Anulado"))) {
    const ado::RecordsetPtr a = stock::Consulta(
        QStringLiteral(
            "SELECT TOP 1 * FROM V_MV_cpteACCIONES with(nolock) WHERE IDCOMPROBANTE = ") +
        stock::Texto(clave) + QStringLiteral(" AND TC = ") + stock::Texto(tipo) +
        QStringLiteral(" ORDER BY ID DESC"));
    if (a->EOF()) return QStringLiteral("El Comprobante Fue Anulado Previamente ");
    return QStringLiteral("El Comprobante Fue Anulado Previamente en la Terminal ") +
           Valor(a, "PC").trimmed() + QStringLiteral(" Por el Usuario de Red") +
           Valor(a, "Usuario").trimmed() + QStringLiteral(" (") + Valor(a, "SYSTEMUSER").trimmed() +
           QStringLiteral(")") + QStringLiteral(" el ") + Valor(a, "FechaHora").trimmed();
  }
  if (stock::Igual(tipo, QStringLiteral("TR")) && EsModificacion) {
    const bool viaje =
        !Valor(rs, "IdViaje").trimmed().isEmpty() ||
        !stock::Consulta(QStringLiteral("SELECT TOP 1 TC FROM MV_APLICACION with(nolock) WHERE "
                                        "TC = 'TR' AND IDCOMPROBANTE = ") +
                         stock::Texto(v_.Campo(QStringLiteral("SUCURSAL")) +
                                      v_.Campo(QStringLiteral("NUMERO")) +
                                      v_.Campo(QStringLiteral("LETRA"))) +
                         QStringLiteral(" AND TCO_ORIGEN = 'VJ'"))
             ->EOF();
    if (viaje)
      return QStringLiteral(
          "El comprobante ingresado tiene viajes asociados.\r\nPara comprobar esto tiene que ir "
          "a la opción del sistema: \r\nLogistica -> Transferencias Entre Depósitos por OC");
    if (!v_.PermiteModificaNumeracion())
      return QStringLiteral(
          "El comprobante ya existe, para modificarlo debe habilitar la opcion Modifica "
          "Numeración, desde Tabla de comprobantes!");
  }
  if (grabando) return QString();
  const QString origen = Valor(rs, "Tc_Origen").trimmed();
  if (stock::Igual(tipo, QStringLiteral("IR")) && EsModificacion && !origen.isEmpty() &&
      !stock::Igual(origen, QStringLiteral("NULL"))) {
    const QString texto =
        QStringLiteral("El Informe de Recepcion esta aplicado al comprobante:\r\n") +
        Valor(rs, "Tc_Origen") + QLatin1Char(' ') + Valor(rs, "IDCOMPROBANTE_ORIGEN") +
        QStringLiteral("\r\nNo puede modificar este IR.");
    if (dialogs::MsgBox(texto + QStringLiteral("\r\nDesea Anularlo?"),
                        dialogs::vbYesNo | dialogs::vbExclamation) != dialogs::vbYes)
      return texto;
    EsModificacion = EsAlta = false, EsBaja = true;
    v_.AsignarDatos(tipo, clave);
    v_.DetalleOn(true);
    v_.Anular();
    // the annulled report is not loaded back into the window after its annulment
    return QString();
  }
  v_.AsignarDatos(tipo, clave);
  v_.DetalleOn(true);
  if (stock::Igual(origen, QStringLiteral("I"))) {
    dialogs::MsgBox(QStringLiteral("Este comprobante fue generado por una Interface\r\nImposible "
                                   "Modificar"),
                    dialogs::vbInformation, QStringLiteral("Aviso al Usuario"));
    v_.DeshabilitaGrabar();
  }
  v_.GrabaAutosave();
  return QString();
}
