#include "voucher/window/GrabacionComprobante.h"

#include "accounting/ActualizaBuchon.h"
#include "accounting/Talonarios.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "data/ModGrabacion.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "session/ModServidor.h"
#include "stock/ClsCmnCptes.h"
#include "stock/LiteralStock.h"
#include "voucher/window/AnulacionComprobante.h"
#include "voucher/window/CopiaOtraEmpresa.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/DatosComprobante.h"
#include "voucher/window/GrabacionAjusteSI.h"
#include "voucher/window/GrabacionLote.h"
#include "voucher/window/GrabacionSentencias.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/VentanaComprobante.h"

namespace vwin {

namespace {

bool EsTipo(const QString& tc, const char* codigo) {
  return tc.compare(gUtiles().FormateaCodigo(QString::fromLatin1(codigo), 4),
                    Qt::CaseInsensitive) == 0;
}

// The number that follows the voucher's own, as the voucher book takes it.
QString Siguiente(const DatosComprobante& d) {
  return QString::number(d.Clave.mid(4, 8).toLongLong() + 1);
}

void AvanzaTalonario(const DatosComprobante& d, bool comoSentencia, QString& sentencia) {
  QString tc = d.TC, letra = d.Clave.mid(12, 1);
  ActualizaTalonario(tc, QStringLiteral("STOCK"), d.Clave.left(4), Siguiente(d), letra,
                     comoSentencia, sentencia, comoSentencia, comoSentencia);
}

// The server's own text is in its language; a value too long for its column is said in ours.
constexpr long kDatoTruncado = 8152;

void MuestraErrores(const ErroresLote& e) {
  if (e.mensajes.trimmed().isEmpty()) return;
  QString texto = e.mensajes;
  if (e.numero == kDatoTruncado)
    texto = QStringLiteral(
                "Uno de los datos ingresados es más largo de lo que admite la base de "
                "datos. Acórtelo y vuelva a grabar.\r\n\r\n") +
            texto;
  dialogs::MsgBox(texto, dialogs::vbCritical, QStringLiteral("Aviso al Operador!"));
}

// Whether the stored voucher a change replaces still has rows in force. Read inside the
// save's transaction, with the rows locked, so that an annulment by another station cannot
// slip in between.
bool SigueVigente(const DatosComprobante& d) {
  return stock::PrimerValor(
             QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN with(updlock, holdlock) WHERE TC = ") +
             stock::Texto(gUtiles().FormateaCodigo(d.TC.trimmed(), 4)) +
             QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave.trimmed()) +
             QStringLiteral(" AND IDCOMPLEMENTO = ") + stock::Entero(d.IdComplemento.toLongLong()) +
             QStringLiteral(" AND ISNULL(Anulado, 0) = 0"))
             .toLongLong() > 0;
}

void RegistraError(const QString& sql, const ErroresLote& e) {
  QString proceso = NombreEjecutable();
  GrabaAuxErr(sql, proceso, e.numero, e.mensajes);
}

}  // namespace

vb::ErrorAnswer AlFallarActualizarDatos(VentanaComprobante& v) {
  v.Estado().mHayError = true;
  v.MuestraAviso(QString());
  const vb::RuntimeError error = ErrorActual();
  // A fault already shown by the operation that raised it, or error 5, is not shown again.
  const bool informado = [] {
    try {
      throw;
    } catch (const stock::ErrorInformado&) {
      return true;
    } catch (...) {
      return false;
    }
  }();
  if (informado || error.Number == 5) return vb::ErrorAnswer::Leave;
  const int r =
      gUtiles().MuestraErrorProcedimiento(error, QVariant(), QStringLiteral("ACTUALIZAR DATOS"));
  return r == 4 ? vb::ErrorAnswer::Retry : vb::ErrorAnswer::Leave;
}

void GrabacionComprobante::ActualizarDatos() {
  EstadoVentana& e = v_.Estado();
  DatosComprobante d;
  bool origenValido = true;
  const bool leido = vb::RunSteps(
      1, 2,
      [&](int& paso) {
        if (paso == 1) {
          d = LeeDatosComprobante(v_);
          e.mTcOrigen = d.TcOrigen;
          e.mCpteOrigen = d.CpteOrigen;
        } else if (!d.TcOrigen.isEmpty()) {
          origenValido = v_.ValidaOrigen();
        }
      },
      [&](int) { return AlFallarActualizarDatos(v_); });
  if (!leido) return;
  if (!origenValido) {
    e.mHayError = true;
    return;
  }
  // A return of a consumption part is always a new voucher under the part's number.
  if (EsTipo(d.TC, "DVPE") && e.mEsModificacion) {
    e.mEsModificacion = false;
    e.mEsAlta = true;
  }
  if (e.mEsAlta || e.mEsModificacion)
    Graba(d);
  else if (e.mEsBaja)
    AnulaComprobante(v_, d);
}

QString GrabacionComprobante::Lote::texto() const {
  return inicio + TextoLote(borrado, sentencias, inicio.isEmpty());
}

void GrabacionComprobante::Graba(const DatosComprobante& leidos) {
  Lote lote;
  TransaccionLote transaccion(gDB());
  DatosComprobante d = leidos;
  // On the embedded engine the write lock is held from the transaction's start: the number
  // taken inside it is still free when the batch writes it, so no station is refused.
  // Purchase vouchers keep the supplier's number: a taken one is refused, never replaced.
  const ado::ConnectionPtr& cnn = gDB().gCnn;
  const bool delTalonario = !EsTipo(d.TC, "FCC") && !EsTipo(d.TC, "FPC");
  if (v_.Estado().mEsAlta && delTalonario && cnn && cnn->embedded() &&
      !TomaNumeroLibre(d, lote, transaccion))
    return;
  if (PreparaLote(d, lote, transaccion)) EnviaLote(d, lote, transaccion);
}

bool GrabacionComprobante::TomaNumeroLibre(DatosComprobante& d, Lote& lote,
                                           TransaccionLote& transaccion) {
  EstadoVentana& e = v_.Estado();
  lote.inicio = TextoLote(QString(), {}, true);
  ErroresLote errores;
  if (!transaccion.Envia(lote.inicio, errores)) {
    Rechazo(lote.inicio, errores);
    return false;
  }
  QString numero;
  if (!vb::RunStep([&] { numero = NumeroLibre(d); },
                   [&](int) { return AlFallarActualizarDatos(v_); }))
    return false;
  if (numero == d.Numero) return true;
  v_.PonCampo(QStringLiteral("NUMERO"), numero);
  d = LeeDatosComprobante(v_);
  // Told after the save, as a number taken by another station always was.
  e.mNumeroAsignado = d.Sucursal + QLatin1Char(' ') + d.Numero + d.Letra;
  // The entry's mark names the number this transaction writes, not the one it held: a
  // program ended after the commit then finds this voucher stored.
  MarcaGrabacionAutosave(v_);
  return true;
}

void GrabacionComprobante::Rechazo(const QString& texto, ErroresLote& errores) {
  EstadoVentana& e = v_.Estado();
  e.mHayError = true;
  RegistraError(texto, errores);
  // A number another station saved first: the dispatcher takes the next one.
  if (errores.numero == 2627) {
    e.mCpteDuplicado = true;
    errores.mensajes.clear();
  }
  MuestraErrores(errores);
}

bool GrabacionComprobante::PreparaLote(const DatosComprobante& d, Lote& lote,
                                       TransaccionLote& transaccion) {
  EstadoVentana& e = v_.Estado();
  bool rechazado = false;
  const bool hecho = vb::RunSteps(
      1, 8,
      [&](int& paso) {
        switch (paso) {
          case 1:
            if (e.mEsModificacion && !transaccion.Abierta()) {
              // The ledger lines of a change are deleted in its transaction, before the posting
              // builds the new ones: a failed save keeps the old ones.
              lote.borrado = SentenciaBorraStock(d);
              lote.inicio = TextoLote(SentenciaBorraAsientos(d), {}, true);
              ErroresLote errores;
              if (!transaccion.Envia(lote.inicio, errores)) {
                Rechazo(lote.inicio, errores);
                rechazado = true, paso = 8;
                break;
              }
              if (EsTipo(d.TC, "PE")) lote.devoluciones = SentenciasDevolucionesParte(d);
              if (e.pEsTransferencia) lote.empresaCopia = EmpresaDeLaCopia(d);
              if (!SigueVigente(d)) {
                transaccion.Deshace();
                e.mHayError = true;
                v_.MuestraAviso(QString());
                dialogs::MsgBox(QStringLiteral("El comprobante ") + d.TC.trimmed() +
                                    QLatin1Char(' ') + d.Clave +
                                    QStringLiteral(" ya no está vigente: otro puesto lo anuló o "
                                                   "lo borró. La corrección no fue grabada."),
                                dialogs::vbExclamation, QStringLiteral("Aviso al Operador!"));
                rechazado = true, paso = 8;
                break;
              }
            }
            if (EsTipo(d.TC, "DVPE")) {
              lote.tcOrigenCopia = gUtiles().FormateaCodigo(QStringLiteral("PE"), 4);
              lote.cpteOrigenCopia = d.Clave;
            } else if (EsTipo(e.mTcOrigen, "OT") || EsTipo(e.mTcOrigen, "OP") || e.mEsSolicitud) {
              lote.tcOrigenCopia = e.mTcOrigen;
              lote.cpteOrigenCopia = e.mCpteOrigen;
            }
            v_.MuestraAviso(QStringLiteral("ACTUALIZANDO DATOS... ESPERE POR FAVOR..."));
            break;
          case 2:
            if (e.mEsAlta) {
              QString registro;
              AvanzaTalonario(d, true, registro);
              lote.sentencias << registro;
            }
            break;
          case 3:
            if (EsAjusteSI(d.TC))
              lote.ajusteSI = PreparaAjusteSI(v_.Grilla(), d, e.mEsModificacion,
                                              [this](const QString& t) { v_.MuestraAviso(t); });
            v_.MuestraAviso(QString());
            break;
          case 4:
            Posteo(d, lote);
            if (e.mHayError) rechazado = true, paso = 8;
            break;
          case 5:
            lote.sentencias << lote.devoluciones;
            lote.sentencias << SentenciaObservaciones(
                d, ObservacionesPropias(lote.ajusteSI ? *lote.ajusteSI : v_.Grilla()));
            break;
          case 6:
            if (e.pNroSolicitud > 0 && e.pLlamadaInterna)
              lote.sentencias << SentenciasSolicitud(e.pNroSolicitud, ObtieneFechaServidor());
            break;
          case 7:
            ActualizaBuchon(d.TC, d.Clave, QStringLiteral("0"), e.mEsAlta, e.mEsModificacion, true,
                            &lote.auditoria);
            lote.sentencias << lote.auditoria;
            break;
          case 8:
            v_.MuestraAviso(QString());
            lote.partes = PartesLote(lote.borrado, lote.sentencias, lote.inicio.isEmpty());
            break;
        }
      },
      [&](int) { return AlFallarActualizarDatos(v_); });
  return hecho && !rechazado;
}

void GrabacionComprobante::Posteo(const DatosComprobante& d, Lote& lote) {
  EstadoVentana& e = v_.Estado();
  using stock::ValorCabecera;
  stock::ParametrosPosteo p;
  p.TC = d.TC;
  p.SucNroLetra = d.Clave;
  p.IdComplemento = d.IdComplemento;
  p.fecha = d.Fecha;
  p.IdDeposito = ValorCabecera::DeTexto(d.IdDeposito);
  p.IdDepositoDestino = d.IdDepositoDestino;
  p.IdMotivoStock = ValorCabecera::DeTexto(d.IdMotivoStock);
  // Into another company's warehouse the lines only leave here; the copy enters them there.
  if (e.pEsTransferencia && CopiaAplica(v_)) {
    p.TcOrigen = ValorCabecera::DeTexto(lote.tcOrigenCopia);
    p.ComprobanteOrigen = ValorCabecera::DeTexto(lote.cpteOrigenCopia);
    p.EsTransferencia = false;
    p.SignoRemota = -1;
  } else {
    p.TcOrigen = ValorCabecera::DeTexto(e.mTcOrigen);
    p.ComprobanteOrigen = ValorCabecera::DeTexto(e.mCpteOrigen);
    p.EsTransferencia = e.pEsTransferencia;
    p.SignoRemota = 0;
  }
  p.Cuenta = d.Cuenta;
  p.GeneraSentenciaSQL = true;
  p.IdTecnico = QStringLiteral("Null");
  p.LoteFijo = e.mDespacho;
  p.Aduana = e.mAduana;
  p.LoteOrigen = e.mOrigen;
  p.MuestraCartel = false;
  p.SecuenciaFija = 0;
  p.ArtMoneda = QStringLiteral("   1");
  p.ArtCotizacion = 1;
  p.SentenciasEnLista = true;
  v_.MuestraAviso(QStringLiteral("PREPARANDO PARA ACTUALIZAR... ESPERE POR FAVOR... 1"));
  e.mClsCmnCptes().ActualizaStock(lote.ajusteSI ? *lote.ajusteSI : v_.Grilla(), p);
  v_.MuestraAviso(QStringLiteral("PREPARANDO PARA ACTUALIZAR... ESPERE POR FAVOR... 2"));
  e.mHayError = p.HayError;
  if (!p.HayError) lote.sentencias << p.SentenciasTemp;
}

void GrabacionComprobante::EnviaLote(const DatosComprobante& d, const Lote& lote,
                                     TransaccionLote& transaccion) {
  EstadoVentana& e = v_.Estado();
  ErroresLote errores;
  v_.MuestraAviso(QStringLiteral("ACTUALIZANDO... ESPERE POR FAVOR..."));
  if (!transaccion.EnviaPartes(lote.partes, errores)) {
    Rechazo(lote.texto(), errores);
    return;
  }
  bool copiado = false;
  if (e.pEsTransferencia && CopiaAplica(v_)) {
    DatosComprobante origen = d;
    origen.TcOrigen = lote.tcOrigenCopia;
    origen.CpteOrigen = lote.cpteOrigenCopia;
    ErrorCopia copia;
    if (!CopiaOtraEmpresa(v_, origen, lote.auditoria, copia)) {
      v_.MuestraAviso(QString());
      e.mHayError = true;
      transaccion.Deshace();
      RegistraError(QString(), {copia.numero, copia.mensajes});
      return;
    }
    copiado = true;
  }
  v_.MuestraAviso(QString());
  if (!transaccion.Confirma(errores)) {
    e.mHayError = true;
    RegistraError(lote.texto(), errores);
    // No copy stays in the other company without its voucher here.
    if (copiado) DeshaceCopiaOtraEmpresa(v_, d);
    MuestraErrores(errores);
    return;
  }
  // Sent elsewhere now: the earlier copy does not stay live in the other company.
  if (!lote.empresaCopia.isEmpty() &&
      !(copiado && lote.empresaCopia.compare(e.mBaseDestino.trimmed(), Qt::CaseInsensitive) == 0))
    RetiraCopiaAnterior(v_, d, lote.empresaCopia);
  QString sinUso;
  AvanzaTalonario(d, false, sinUso);
  ConfirmaTransaccionesAbiertas();
  if (e.mEsAlta) gEnvioCorreo().VerificaeMail(QString(), d.TC, d.Clave, false, false);
  v_.MuestraAviso(QString());
  // Saved: also after a step the operator had retried.
  e.mHayError = false;
}

}  // namespace vwin
