#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "mail/CuerpoCorreo.h"
#include "mail/FormularioEnviar.h"
#include "mail/ListaAdjuntos.h"
#include "mail/RegistroEnvio.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/net/TrustStore.h"
#include "platform/vb/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace mail {

QStringList gDestinosMultiples = {QString()};

namespace {

// The message box of a failed send, by the mail object's error number.
void MuestraErrorEnvio(const vb::RuntimeError& e) {
  QString titulo = QStringLiteral(" No se envió el correo. ");
  QString texto = e.Description;
  switch (e.Number) {
    case net::kErrAccountData:
      titulo = QStringLiteral("Aviso al Operador");
      texto = QStringLiteral(
          "Los datos de cuenta no son correctos. Por favor verifique la configuración de su "
          "Cuenta");
      break;
    case net::kErrNoConnection:
      titulo = QStringLiteral("Error al enviar correo");
      texto = QStringLiteral(" No hay conexión a internet. Proceso cancelado.");
      break;
    case net::kErrMissingData:
      titulo = QStringLiteral("Error al enviar correo");
      texto = QStringLiteral("Faltan Datos. Verifique su Configuracion");
      break;
    case net::kErrLoginFailed:
      titulo = QStringLiteral(" No se envió el correo ");
      texto = QStringLiteral("La dirección de correo y/o la contraseña\r\nno son correctas.");
      break;
    case net::kErrOutcomeUnknown:
      // Not "not sent": the server may well have kept it.
      dialogs::MsgBox(texto, dialogs::vbExclamation, QStringLiteral("Estado de envío"));
      return;
    default:
      break;
  }
  dialogs::MsgBox(texto, dialogs::vbCritical, titulo);
}

// The local pictures of the previewed page, as the browser's document lists them.
QStringList ImagenesLocales(const QString& pagina) {
  QFile f(pagina);
  if (pagina.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression img(QStringLiteral("<img[^>]*\\bsrc\\s*=\\s*[\"']([^\"']+)[\"']"),
                                      QRegularExpression::CaseInsensitiveOption);
  QStringList fuentes;
  for (auto it = img.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
    fuentes << it.next().captured(1);
  return fuentes;
}

void AgregaImagenes(const FormularioEnviar& f, net::MailMessage& m) {
  const QStringList fuentes = ImagenesLocales(f.ArchivoWeb);
  for (int i = 0; i < fuentes.size(); ++i) {
    const QString& src = fuentes[i];
    if (!src.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive)) continue;
    const QString nombre = ObtieneArchivoImagen(src);
    const QString ruta = QUrl(src).toLocalFile();
    if (nombre.isEmpty() || !ArchivoDeTrabajo(f, ruta)) continue;
    m.AddRelatedBodyPart(ruta, nombre + QString::number(i));
  }
}

void AgregaAdjuntos(const FormularioEnviar& f, net::MailMessage& m) {
  for (const QString& pieza : SeparaAdjuntos(f.txtAttach)) {
    // An empty piece (a final ";") names no file and is not one that failed.
    if (pieza.trimmed().isEmpty()) continue;
    m.AddAttachment(pieza);
  }
}

net::MailMessage Mensaje(const FormularioEnviar& f, const QString& mensaje) {
  net::MailMessage m;
  m.To = f.Para;
  m.From = f.cuenta.Usuario.isEmpty()
               ? f.De
               : f.cuenta.Nombre + QLatin1Char('<') + f.cuenta.Usuario.trimmed() + QLatin1Char('>');
  m.Subject = f.Asunto;
  AgregaImagenes(f, m);
  m.HTMLBody = CuerpoMensaje(ComentarioHtml(f.TxtComen), mensaje, f.OptArriba, f.EnvioManual);
  AgregaAdjuntos(f, m);
  return m;
}

// The mail through the account's server. A server that does not answer is named: the box of
// that failure speaks only of the connection to the internet.
void EnviaPorServidor(const net::SmtpAccount& servidor, const net::Options& limites,
                      const net::MailMessage& m) {
  try {
    net::SmtpClient(servidor, limites).Send(m);
  } catch (const vb::RuntimeError& e) {
    if (e.Number != net::kErrNoConnection) throw;
    const QString puerto = !servidor.port.trimmed().isEmpty()            ? servidor.port.trimmed()
                           : servidor.security == net::SmtpSecurity::Tls ? QStringLiteral("465")
                                                                         : QStringLiteral("25");
    throw vb::RuntimeError(e.Number,
                           e.Description + QStringLiteral(" (servidor ") + servidor.server +
                               QStringLiteral(", puerto ") + puerto + QLatin1Char(')'),
                           e.Source);
  }
}

// One send to f.Para. mensaje is the message as the user left it, so every mail of a
// multiple selection gets the same body. False when the user left from the error box.
bool UnEnvio(FormularioEnviar& f, const QString& mensaje) {
  f.cmdSendHabilitado = false;
  f.lstStatus.clear();
  gUtiles().MuestraReloj(1);
  QString para = f.Para.trimmed();
  if (para.endsWith(QLatin1Char(';'))) f.Para = para.chopped(1).trimmed();
  if (!f.cuenta.valida()) {
    gUtiles().MuestraReloj(0);
    dialogs::MsgBox(QString::fromUtf8(kSinCuenta), dialogs::vbCritical,
                    QStringLiteral(" No se envió el correo. "));
    f.Mensaje = f.TxtComen + QStringLiteral("\r\n\r\n\r\n") + mensaje;
    f.seEnvio = false;
    InformaEnvioFallido(f, QString::fromUtf8(kSinCuenta));
    return true;
  }
  QString error;
  bool incierto = false;  // the server may have kept it
  vb::ErrorAnswer respuesta = vb::ErrorAnswer::Next;
  vb::RunStep(
      [&] {
        // A repeat that goes out owes nothing to the attempt before it.
        error.clear();
        incierto = false;
        const net::MailMessage m = Mensaje(f, mensaje);
        f.Mensaje = f.TxtComen + QStringLiteral("\r\n\r\n\r\n") + mensaje;
        EnviaPorServidor(ServidorSmtp(f.cuenta), f.limites, m);
      },
      [&](int) {
        const vb::RuntimeError e = ErrorActual();
        error = e.Description;
        incierto = e.Number == net::kErrOutcomeUnknown;
        MuestraErrorEnvio(e);
        gUtiles().MuestraReloj(0);
        respuesta = vb::AnswerOfBox(InformaError(e));
        return respuesta;
      });
  gUtiles().MuestraReloj(0);
  const bool seguir = respuesta != vb::ErrorAnswer::Leave;
  if (error.isEmpty()) {
    f.lstStatus = {QStringLiteral("Mensaje enviado!")};
    ActualizaContestado(gDB().gUsuario, f.UidlContestado, f.CuentaContestada);
    f.seEnvio = true;
    InformaEnvioCorrecto(f);
    return true;
  }
  f.Mensaje = f.TxtComen + QStringLiteral("\r\n\r\n\r\n") + mensaje;
  f.seEnvio = false;
  if (incierto) {
    f.lstStatus = {error};
    InformaEnvioIncierto(f, error);
    return seguir;
  }
  if (seguir)
    dialogs::MsgBox(error, dialogs::vbCritical, QStringLiteral(" Error al enviar el amil "));
  // Leaving the error box still logs the failure and gives the button back.
  InformaEnvioFallido(f, error);
  return seguir;
}

}  // namespace

void cmdSend_Click(FormularioEnviar& f) {
  if (f.Para.trimmed().isEmpty()) {
    dialogs::MsgBox(QStringLiteral("Debe informar la cuenta del destinatario"), dialogs::vbCritical,
                    QStringLiteral("Aviso al Operador"));
    return;
  }
  const QString mensaje = f.Mensaje;
  bool seguir = true;
  if (f.Para.trimmed() != QLatin1String(kSeleccionMultiple)) {
    seguir = UnEnvio(f, mensaje);
  } else {
    for (const QString& destino : gDestinosMultiples) {
      f.Para = destino;
      if (f.Para.trimmed().isEmpty()) continue;
      if (!UnEnvio(f, mensaje)) {
        seguir = false;
        break;
      }
    }
  }
  // The log has the comment in front; the form keeps the message as composed, or a send
  // after a failed one would carry the comment twice.
  f.Mensaje = mensaje;
  f.cmdSendHabilitado = true;
  if (!seguir) return;
  f.EnvioManual = false;
  if (f.MostrarAntes && f.descargar) f.descargar();
}

}  // namespace mail
