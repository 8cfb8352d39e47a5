#pragma once
// What the mail form holds, apart from its widgets: the mail being composed, the voucher it
// belongs to, the account, the outcome and the state the window shows. The send, the log and
// the automatic mail work on it; FrmEnviar shows and edits it.

#include "mail/CuentaCorreo.h"
#include "platform/net/SmtpClient.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mail {

struct FormularioEnviar {
  QString De, Para, Asunto, Mensaje;
  QString TxtComen;
  bool OptArriba = false;
  QString txtAttach;       // paths separated by ";" (mail/ListaAdjuntos.h)
  QString ArchivoWeb;      // the page the preview shows
  QString CarpetaTrabajo;  // the only folder whose files may be embedded or opened
  QStringList Elegidos;    // files the user picked with "...": they may be opened too

  QString IdEvento, TC, IdComprobante, Cuenta;
  bool MostrarAntes = false, EnvioManual = false, seEnvio = false;
  // The received mail being answered: no window of the program sets them.
  QString UidlContestado, CuentaContestada;

  CuentaCorreo cuenta;
  // The limits of every wait of a send: to connect, and for a silent server (30 s).
  net::Options limites;

  QStringList lstStatus;
  QString lblProgress;
  bool cmdSendHabilitado = true;
  // The window closes itself; the model alone has nothing to close.
  std::function<void()> descargar;
  std::function<void()> ocultar;
};

// The addresses of the last address-book choice; element 0 stays empty.
extern QStringList gDestinosMultiples;
inline constexpr const char* kSeleccionMultiple = "Seleccion Multiple";

// An existing file inside the mail's work folder or the temporary folder: the only files a
// mail embeds from its page or the form opens.
bool ArchivoDeTrabajo(const FormularioEnviar& f, const QString& ruta);

// The form's cmdSend_Click: one send, or one per address of a multiple selection.
void cmdSend_Click(FormularioEnviar& f);

}  // namespace mail
