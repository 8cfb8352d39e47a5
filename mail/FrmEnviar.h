#pragma once
// "Formulario Envio de eMail": sender, recipients, subject, comment and attachments of one
// mail, the address book, the file picker, opening an attachment, and sending with a
// button or F2. Its values live in d (the send, the log and the automatic mail work on them).

#include "mail/FormularioEnviar.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHolder.h"

class QListWidget;
class QPlainTextEdit;
class QTextBrowser;

namespace forms {
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
}  // namespace forms

namespace mail {

class FrmEnviar : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmEnviar(QWidget* parent = nullptr);

  FormularioEnviar d;

  // De, Para, Asunto; the "Mensaje" box is TxtMensaje.
  forms::TextBox* TxtFields[3];
  QPlainTextEdit* TxtMensaje;
  QPlainTextEdit* TxtComen;
  forms::TextBox* txtAttach;
  forms::CommandButton *cmdSend, *CmdConsultar, *cmdExit, *cmdBrowse, *CmdAbrir;
  forms::OptionButton *OptArriba, *OptAbajo;
  QTextBrowser* WebBrowser1;
  QListWidget* lstStatus;
  forms::Label* lblProgress;

  // The account, then the layout for MostrarAntes and EnvioManual.
  void Form_Load();
  void cmdSend_Click();
  void cmdConsultar_Click();
  void cmdBrowse_Click();
  void CmdAbrir_Click();
  void cmdExit_Click();

  // Controls to values and back.
  void LeeControles();
  void MuestraValores();
  // Preview, message and comment boxes as MostrarAntes and EnvioManual ask.
  void Disposicion();
  // Shown without waiting, in front of the window that opened it and modal over it (over the
  // program's main window when none is active): behind the voucher window the form is never
  // seen and its mail never goes.
  void MuestraAlFrente();

 protected:
  // The owner activated while the form is on screen (a box of it closed): the form, modal over
  // it, takes the activation back, as the window manager does not always hand it on.
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

FrmEnviar& gFrmEnviar();
// True while the form is loaded and on screen.
bool FrmEnviarVisible();
// Drops the form (the end of the session, tests).
void LiberaFrmEnviar();

}  // namespace mail
