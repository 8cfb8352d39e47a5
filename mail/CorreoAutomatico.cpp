#include "mail/CorreoAutomatico.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "mail/CuerpoCorreo.h"
#include "mail/FrmEnviar.h"
#include "mail/ImpresionCorreo.h"
#include "mail/ImpresionEnvio.h"
#include "mail/ListaAdjuntos.h"
#include "mail/RegistroEnvio.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/Salidas.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/UserFolders.h"
#include "session/ModConfiguracion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <optional>

namespace mail {

namespace {

struct Activador {
  bool sinConfirmacion = false;
  QString De, Para, Asunto, mensaje;
  bool mensajeNulo = true;
};

// The first active trigger whose list names the type; the type never enters the SQL.
std::optional<Activador> BuscaActivador(const QString& TC) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("select * from v_ma_email where baja = 0"), rs);
  std::optional<Activador> a;
  const Dll_Utiles& u = gUtiles();
  for (; rs && rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    if (!ActivadorIncluye(u.ObtieneValorCampo(rs->Fields(QStringLiteral("codigoactivador"))), TC))
      continue;
    a = Activador{};
    const QVariant sc = rs->Fields(QStringLiteral("SinConfirmacion")).Value();
    a->sinConfirmacion = !sc.isNull() && sc.toBool();
    a->De = u.ObtieneValorCampo(rs->Fields(QStringLiteral("De")));
    a->Para = u.ObtieneValorCampo(rs->Fields(QStringLiteral("Para")));
    a->Asunto = u.ObtieneValorCampo(rs->Fields(QStringLiteral("Asunto")));
    const QVariant m = rs->Fields(QStringLiteral("mensaje")).Value();
    a->mensajeNulo = m.isNull();
    a->mensaje = u.ObtieneValorCampo(m);
    break;
  }
  if (rs) gDB().CierraRecordset(rs);
  return a;
}

void Prepara(FormularioEnviar& d, const std::optional<Activador>& a, const QString& Cuenta,
             const QString& TC, const QString& Id, const QString& adjunto, const QString& carpeta) {
  d.MostrarAntes = !(a && a->sinConfirmacion);
  d.ArchivoWeb = GeneraArchivoPie();
  d.TC = TC;
  d.IdComprobante = Id;
  d.Cuenta = Cuenta;
  d.txtAttach = adjunto.isEmpty() ? QString() : UneAdjuntos({adjunto});
  d.Elegidos.clear();
  d.CarpetaTrabajo = carpeta;
  if (!a) {
    d.Mensaje.clear();
    d.TxtComen.clear();
    return;
  }
  d.De = a->De;
  d.Para = gImpresionCorreo().MailsCuenta(TC, Cuenta);
  if (d.Para.trimmed().isEmpty()) d.Para = a->Para;
  d.Asunto = a->Asunto + QStringLiteral("(") + TC + QLatin1Char(' ') + Id + QStringLiteral(")");
  // The message goes in the comment, the box the form shows; the hidden message stays empty,
  // since the send joins both and the mail would carry it twice.
  d.Mensaje.clear();
  d.TxtComen = a->mensajeNulo ? QString() : a->mensaje;
}

// A mail whose attachment could not be made does not go: it is told and logged as failed.
void NoSeEnvia(FrmEnviar& f, const QString& texto) {
  dialogs::MsgBox(texto, dialogs::vbCritical, QStringLiteral(" No se envió el correo. "));
  InformaEnvioFallido(f.d, texto);
}

}  // namespace

bool ActivadorIncluye(const QString& codigoActivador, const QString& TC) {
  // Types are letters, digits and "@": anything else between them only separates them.
  static const QRegularExpression separadores(QStringLiteral("[^A-Za-z0-9@_]+"));
  const QString tipo = TC.trimmed();
  if (tipo.isEmpty()) return false;
  for (const QString& t : codigoActivador.split(separadores, Qt::SkipEmptyParts))
    if (t.compare(tipo, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString CreaCarpetaEnvio() {
  // The mailed vouchers' files stay the user's own whatever the temporary folder is (TEMP may
  // name one that every user shares).
  const QString correos = CarpetaTemporalCorreo() + QStringLiteral("E-MAILS");
  if (!vb::MakePrivateFolder(correos))
    throw vb::RuntimeError(75, QStringLiteral("No se pudo crear la carpeta de envío ") + correos);
  const QString carpeta = correos + QStringLiteral("/ENVIOS/") +
                          QDate::currentDate()
                              .toString(QStringLiteral("dd/MM/yyyy"))
                              .replace(QLatin1Char('/'), QLatin1Char('-')) +
                          QLatin1Char('/') +
                          QTime::currentTime()
                              .toString(QStringLiteral("HH:mm:ss"))
                              .replace(QLatin1Char(':'), QLatin1Char('.')) +
                          QLatin1Char('/');
  // Hidden and read-only folders would keep the files of this send from being written.
  if (!QDir().mkpath(carpeta))
    throw vb::RuntimeError(75, QStringLiteral("No se pudo crear la carpeta de envío ") + carpeta);
  return carpeta;
}

QString FormatoAdjunto() {
  const QString f = Cfg(QStringLiteral("eMail_formatoadjunto")).trimmed();
  return f.isEmpty() ? QStringLiteral("PDF") : f;
}

int CodigoFormato(const QString& formato) {
  const QString f = formato.toUpper();
  if (f == QLatin1String("PDF")) return 31;  // written as PDF at once
  if (f == QLatin1String("HTML") || f == QLatin1String("HTM")) return 22;
  if (f == QLatin1String("RTF")) return 15;
  if (f == QLatin1String("XLS")) return 25;
  if (f == QLatin1String("RPT")) return 7;
  return 0;
}

void VerificaeMail(QString& Cuenta, const QString& TC, const QString& IdComprobante,
                   bool& PorPantalla, bool& ForzarEnvio) {
  std::optional<Activador> a;
  ArchivosEnvio archivos;
  QString carpeta, falla;
  bool dejarAbierto = false;
  const bool hecho = vb::RunSteps(
      1, 6,
      [&](int& n) {
        switch (n) {
          case 1:
            if (ForzarEnvio) {
              PorPantalla = false;
            } else {
              a = BuscaActivador(TC);
              if (!a) n = 6;  // nothing to send
            }
            break;
          case 2:
            if (Cuenta.trimmed().isEmpty()) Cuenta = IdComprobante;
            carpeta = CreaCarpetaEnvio();
            archivos.base = carpeta + printing::NombreArchivoSeguro(Cuenta);
            archivos.preliminar = archivos.base + QStringLiteral(".htm");
            break;
          case 3:
            // Stays when the rendering raised and the operator went on: no mail without it.
            falla = QStringLiteral("No se pudo imprimir el comprobante ") + TC + QLatin1Char(' ') +
                    IdComprobante;
            falla = ImprimeEnvio(TC, IdComprobante, Cuenta, PorPantalla, archivos);
            break;
          case 4: {
            if (PorPantalla) {
              n = 6;
              break;
            }
            FrmEnviar& f = gFrmEnviar();
            f.d.cmdSendHabilitado = true;
            Prepara(f.d, a, Cuenta, TC, IdComprobante, archivos.adjunto, carpeta);
            f.MuestraValores();
            break;
          }
          case 5: {
            FrmEnviar& f = gFrmEnviar();
            if (!falla.isEmpty()) {
              NoSeEnvia(f, falla);
            } else if (!f.d.MostrarAntes) {
              f.cmdSend_Click();
            } else {
              f.Disposicion();
              f.MuestraAlFrente();
              dejarAbierto = true;
            }
            break;
          }
          case 6:
            // A missing one is no error.
            if (!archivos.preliminar.isEmpty()) QFile::remove(archivos.preliminar);
            break;
        }
      },
      [](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("Aceptar")));
      });
  // A mail the user still has on screen is not thrown away by a voucher that sends nothing.
  if (hecho && !dejarAbierto && !PorPantalla && (a || ForzarEnvio || !FrmEnviarVisible()))
    LiberaFrmEnviar();
}

}  // namespace mail
