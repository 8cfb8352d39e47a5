/*
 * Builds the mail window and ties its controls to the model d that the send works on. The handlers
 * that need the form's values copy them from the controls into d, let a free function act on d,
 * and those that change it copy d back to the controls. LeeControles and MuestraValores are that
 * two-way path, so a change to d reaches the screen only after MuestraValores. Disposicion picks
 * the visible boxes from two flags in d, and MuestraAlFrente puts the window over its owner. The
 * program shares one form through the holder at the end, created on first use and kept until
 * LiberaFrmEnviar.
 */
#include "mail/FrmEnviar.h"

#include <QEvent>
#include <QTimer>

#include "data/Dll_Utiles.h"
#include "lookup/Lib_ClsCons3.h"
#include "mail/AccionesFormulario.h"
#include "mail/CuentaCorreo.h"
#include "mail/SelectorAdjuntos.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Placement.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/EstiloFormulario.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QUrl>

namespace mail {

using grid::PixelsOf;

namespace {

// Each measure is converted on its own, so the layout below can keep its units and only this
// helper and PixelsOf decide the pixels.
QRect Twips(int x, int y, int w, int h) {
  return QRect(PixelsOf(x), PixelsOf(y), PixelsOf(w), PixelsOf(h));
}

forms::CommandButton* Boton(const QString& texto, QWidget* padre, const QString& nombre, QRect r,
                            bool negrita = true) {
  auto* b = new forms::CommandButton(texto, padre, nombre);
  b->setGeometry(r);
  QFont f = b->font();
  f.setBold(negrita);
  b->setFont(f);
  return b;
}

// Every field made here has the same object name; the Index property tells them apart. The message
// box built in the constructor continues the series with Index 3.
forms::TextBox* Campo(QWidget* padre, const QString& dataField, int indice, QRect r) {
  auto* t = new forms::TextBox(padre, QStringLiteral("TxtFields"));
  t->setProperty("Index", indice);
  t->SetDataField(dataField);
  t->SetMaxLength(150);
  t->setGeometry(r);
  t->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
  return t;
}

// A bold frame: its caption only; its controls keep the fonts they have.
void TituloNegrita(forms::Frame* marco) {
  // The children are fixed before the frame turns bold: afterwards, a child without a weight of
  // its own would inherit the bold and f.bold() would read it back as true.
  for (QWidget* w : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QFont f = w->font();
    f.setBold(f.bold());  // set on the control itself, so the frame's does not reach it
    w->setFont(f);
  }
  QFont f = marco->font();
  f.setBold(true);
  marco->setFont(f);
}

}  // namespace

FrmEnviar::FrmEnviar(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmEnviar"));
  setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
  setFixedSize(PixelsOf(12135), PixelsOf(8685));
  SetKeyPreview(true);

  auto* datos =
      new forms::Frame(QStringLiteral("Datos de email"), this, QStringLiteral("Frame5(0)"));
  datos->setGeometry(Twips(0, 0, 11775, 1095));
  (new forms::Label(QStringLiteral(" De:"), datos, QStringLiteral("lblFrom(0)")))
      ->setGeometry(Twips(120, 360, 600, 285));
  (new forms::Label(QStringLiteral("Para:"), datos, QStringLiteral("lblTo(0)")))
      ->setGeometry(Twips(120, 720, 600, 285));
  TxtFields[0] = Campo(datos, QStringLiteral("De"), 0, Twips(720, 360, 6480, 285));
  TxtFields[1] = Campo(datos, QStringLiteral("Para"), 1, Twips(720, 720, 6480, 285));
  cmdSend = Boton(QStringLiteral("[F2] Enviar Email"), datos, QStringLiteral("cmdSend"),
                  Twips(7320, 120, 1395, 915));
  CmdConsultar = Boton(QStringLiteral("[F5] Consultar"), datos, QStringLiteral("CmdConsultar"),
                       Twips(8760, 120, 1395, 915));
  cmdExit = Boton(QStringLiteral("[ESC] Salir"), datos, QStringLiteral("cmdExit"),
                  Twips(10245, 120, 1395, 915));
  // The key its caption names.
  SetCancelButton(cmdExit);

  auto* mensaje = new forms::Frame(QStringLiteral("Mensaje"), this, QStringLiteral("Frame3"));
  mensaje->setGeometry(Twips(0, 1080, 11775, 6735));
  TxtFields[2] = Campo(mensaje, QStringLiteral("Asunto"), 2, Twips(1080, 360, 5880, 285));
  txtAttach = new forms::TextBox(mensaje, QStringLiteral("txtAttach"));
  txtAttach->SetDataField(QStringLiteral("Adjunto"));
  txtAttach->setGeometry(Twips(7080, 360, 3585, 285));
  cmdBrowse = Boton(QStringLiteral("..."), mensaje, QStringLiteral("cmdBrowse"),
                    Twips(10680, 360, 315, 315), false);
  cmdBrowse->setToolTip(QStringLiteral("Buscar"));
  CmdAbrir = Boton(QStringLiteral("Abrir"), mensaje, QStringLiteral("CmdAbrir"),
                   Twips(11040, 360, 675, 315));
  CmdAbrir->setToolTip(QStringLiteral("Abrir"));
  OptArriba = new forms::OptionButton(QStringLiteral("Arriba del mensaje"), mensaje,
                                      QStringLiteral("OptArriba"));
  OptArriba->setGeometry(Twips(10440, 840, 1215, 435));
  OptAbajo = new forms::OptionButton(QStringLiteral("Debajo del mensaje"), mensaje,
                                     QStringLiteral("OptAbajo"));
  OptAbajo->setGeometry(Twips(10440, 1320, 1215, 435));
  TxtComen = new QPlainTextEdit(mensaje);
  TxtComen->setObjectName(QStringLiteral("TxtComen"));
  TxtComen->setGeometry(Twips(120, 840, 10335, 1095));
  // Shares its area with WebBrowser1 below; Disposicion hides the browser whenever this box is
  // shown.
  TxtMensaje = new QPlainTextEdit(mensaje);
  TxtMensaje->setObjectName(QStringLiteral("TxtFields"));
  TxtMensaje->setProperty("Index", 3);
  TxtMensaje->setGeometry(Twips(120, 2040, 11520, 4500));
  TxtMensaje->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
  WebBrowser1 = new QTextBrowser(mensaje);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setGeometry(Twips(120, 2040, 11535, 4455));
  WebBrowser1->setOpenLinks(false);  // a link in a mail page never leaves the preview
  // Hidden until Disposicion decides. With the flags at their defaults it shows the comment box
  // and both options at once, and only the browser stays hidden.
  for (QWidget* w : {static_cast<QWidget*>(OptArriba), static_cast<QWidget*>(OptAbajo),
                     static_cast<QWidget*>(TxtComen), static_cast<QWidget*>(WebBrowser1)})
    w->hide();

  auto* estado = new forms::Frame(QStringLiteral("Estado"), this, QStringLiteral("Frame4"));
  estado->setGeometry(Twips(0, 7800, 11775, 855));
  lstStatus = new QListWidget(estado);
  lstStatus->setObjectName(QStringLiteral("lstStatus"));
  lstStatus->setGeometry(Twips(120, 240, 11520, 450));
  lstStatus->setStyleSheet(QStringLiteral("background-color: #808080; color: white;"));
  lblProgress = new forms::Label(QStringLiteral("%"), estado, QStringLiteral("lblProgress"));
  lblProgress->setGeometry(Twips(0, 0, 11715, 255));
  lblProgress->setAlignment(Qt::AlignCenter);
  lblProgress->setFrameShape(QFrame::Box);
  // Runs after the frame's controls exist, because only children already created can be given
  // their own weight.
  TituloNegrita(mensaje);
  TituloNegrita(estado);

  // The model reaches its window only through these two functions; cmdSend_Click replaces the
  // first one for the length of a send.
  d.descargar = [this] { UnloadForm(); };
  d.ocultar = [this] { Hide(); };
  connect(cmdSend, &forms::CommandButton::Click, this, [this] { cmdSend_Click(); });
  connect(CmdConsultar, &forms::CommandButton::Click, this, [this] { cmdConsultar_Click(); });
  connect(cmdBrowse, &forms::CommandButton::Click, this, [this] { cmdBrowse_Click(); });
  connect(CmdAbrir, &forms::CommandButton::Click, this, [this] { CmdAbrir_Click(); });
  connect(cmdExit, &forms::CommandButton::Click, this, [this] { cmdExit_Click(); });
  // The key code arrives by reference and is set to 0 before the send starts, the VB way of saying
  // that the key has been used.
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyF2) k = 0, cmdSend_Click();
  });
  // Covers a window closed by a road other than cmdExit, so a manual send does not leave its flag
  // on for the next mail.
  connect(this, &forms::Form::Unload, this, [this](int&) { d.EnvioManual = false; });
  // Last, because Disposicion touches the controls created above. It sees d as it is now: whoever
  // sets MostrarAntes or EnvioManual later must call Disposicion again.
  Form_Load();
}

void FrmEnviar::Form_Load() {
  d.cuenta = InicializaCorreo();
  // A failure to fit the window is ignored, so the rest of the load still runs.
  vb::IgnoreErrors([&] { gUtiles().AjustaFormulario(this, false); });
  AsignaIconoFormulario(this);
  // Forgets the addresses chosen in an earlier form. The single empty element is skipped by the
  // send's loop, so a multiple selection without a new choice sends nothing.
  gDestinosMultiples = {QString()};
  Disposicion();
}

// EnvioManual wins over MostrarAntes: with both true the page is loaded and shown, then hidden
// again, and the editable message box takes its place. With only MostrarAntes true, the preview
// appears under the comment box and its two options.
void FrmEnviar::Disposicion() {
  if (d.MostrarAntes) {
    WebBrowser1->setGeometry(PixelsOf(10), WebBrowser1->y(), width() - PixelsOf(260),
                             WebBrowser1->height());
    WebBrowser1->setSource(QUrl::fromLocalFile(d.ArchivoWeb));
    WebBrowser1->show();
  }
  const bool manual = d.EnvioManual;
  if (manual) WebBrowser1->hide();
  TxtMensaje->setVisible(manual);
  TxtComen->setVisible(!manual);
  OptArriba->setVisible(!manual);
  OptAbajo->setVisible(!manual);
}

namespace {

// The program's window the form belongs to when none is active: right after a box closes the
// window manager may not have given the activation back yet. The largest free form on screen
// (the voucher window, not a box or a modal dialog of it).
QWidget* VentanaPrincipalVisible(const QWidget* excepto) {
  QWidget* elegida = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == excepto || !w->isVisible() || !qobject_cast<forms::Form*>(w) || w->isModal() ||
        w->windowModality() != Qt::NonModal || w->parentWidget())
      continue;
    // The area is computed in 64 bits so that the product cannot overflow an int. With an 800x600
    // form chosen (480000), one of 1024x768 (786432) replaces it; an equal area keeps the first
    // found, and with no candidate the result is null.
    const QSize t = w->size(), e = elegida ? elegida->size() : QSize();
    if (!elegida || qint64(t.width()) * t.height() > qint64(e.width()) * e.height()) elegida = w;
  }
  return elegida;
}

}  // namespace

void FrmEnviar::MuestraAlFrente() {
  // The owner is looked for in three steps: the top-level window of the dialogs' owner; if that is
  // this form itself, the parent it already has; if there is still none, the largest visible form.
  QWidget* dueno = dialogs::OwnerWindow();
  if (dueno) dueno = dueno->window();
  if (dueno == this) dueno = parentWidget();
  if (!dueno) dueno = VentanaPrincipalVisible(this);
  // A child window: the window manager keeps it above its owner.
  if (dueno && dueno != parentWidget()) setParent(dueno, windowFlags());
  // Parent and modality are settled before show(): setParent hides the widget, and a modality
  // changed on a visible window takes effect only when it is shown again. Without an owner the
  // form is not modal.
  setWindowModality(dueno ? Qt::WindowModal : Qt::NonModal);
  // Installing the filter again on the same owner does not duplicate it. A former owner keeps it,
  // which is why eventFilter compares the object with the current parent.
  if (dueno) dueno->installEventFilter(this);
  show();
  raise();
  activateWindow();
}

// The raise waits for the next turn of the event loop, when the owner's activation has been
// handled. The form may have been hidden meanwhile, hence the second visibility test, and with
// this as context the call is dropped if the form is destroyed. The event is not swallowed here:
// the base class decides.
bool FrmEnviar::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate && objeto == parentWidget() && isVisible() &&
      windowModality() != Qt::NonModal)
    QTimer::singleShot(0, this, [this] {
      if (!isVisible()) return;
      raise();
      activateWindow();
    });
  return forms::Form::eventFilter(objeto, evento);
}

// The text boxes give lines ended by "\n" and d holds "\r\n", so "a\nb" is stored as "a\r\nb".
// OptAbajo is not read, being the opposite of OptArriba. Status, progress and the button's state
// are not read either: they travel only from d to the window.
void FrmEnviar::LeeControles() {
  d.De = TxtFields[0]->Text();
  d.Para = TxtFields[1]->Text();
  d.Asunto = TxtFields[2]->Text();
  d.Mensaje = TxtMensaje->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  d.TxtComen = TxtComen->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  d.OptArriba = OptArriba->Value();
  d.txtAttach = txtAttach->Text();
}

// Overwrites every editable control, so LeeControles must have run first or what the user typed
// since is lost. The replacements work on copies, as replace() changes its string in place and d
// must keep its "\r\n".
void FrmEnviar::MuestraValores() {
  TxtFields[0]->SetText(d.De);
  TxtFields[1]->SetText(d.Para);
  TxtFields[2]->SetText(d.Asunto);
  TxtMensaje->setPlainText(
      QString(d.Mensaje).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  TxtComen->setPlainText(QString(d.TxtComen).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  OptArriba->SetValue(d.OptArriba);
  OptAbajo->SetValue(!d.OptArriba);
  txtAttach->SetText(d.txtAttach);
  lstStatus->clear();
  lstStatus->addItems(d.lstStatus);
  lblProgress->SetCaption(d.lblProgress);
  cmdSend->setEnabled(d.cmdSendHabilitado);
  if (d.MostrarAntes && WebBrowser1->isVisible() && !d.ArchivoWeb.isEmpty())
    WebBrowser1->setSource(QUrl::fromLocalFile(d.ArchivoWeb));
}

void FrmEnviar::cmdSend_Click() {
  LeeControles();
  // The form may be unloaded by the send: the values are shown before that.
  auto descargar = std::move(d.descargar);
  bool descargado = false;
  d.descargar = [&] { descargado = true; };
  // The qualified name is needed because this method hides the free function of the same name.
  mail::cmdSend_Click(d);
  d.descargar = std::move(descargar);
  MuestraValores();
  if (descargado) UnloadForm();
}

void FrmEnviar::cmdConsultar_Click() {
  Lib_ClsCons3& c = gConsulta();
  c.Checks = true;
  c.CampoDevuelto = QStringLiteral("email");
  c.ConsultaSearch(QStringLiteral("Select * from vt_e_mail order by razonsocial"));
  // Read before EligeDestinos changes d, so that the subject, message and the rest survive the
  // MuestraValores that follows. No choice in the search counts as an empty list.
  LeeControles();
  EligeDestinos(d, c.Valores.value_or(QStringList()));
  MuestraValores();
}

void FrmEnviar::cmdBrowse_Click() {
  QStringList rutas;
  try {
    // A picker that fails ends the click after its box, before d or the controls have been
    // touched.
    rutas = EligeAdjuntos();
  } catch (const vb::RuntimeError& e) {
    dialogs::MsgBox(e.Description, dialogs::vbCritical, QStringLiteral("Error"));
    return;
  }
  LeeControles();
  AgregaAdjuntos(d, rutas);
  MuestraValores();
}

// The controls are read first, so a path just typed is the one opened; nothing is written back to
// them.
void FrmEnviar::CmdAbrir_Click() {
  LeeControles();
  AbrirAdjunto(d, d.txtAttach, true);
}

void FrmEnviar::cmdExit_Click() {
  d.EnvioManual = false;
  UnloadForm();
}

namespace {
// Returns the pointer by reference so that the functions below can fill it and clear it. Being a
// plain pointer, it is not destroyed on its own when the program ends.
forms::FormHolder<FrmEnviar>*& Formulario() {
  static forms::FormHolder<FrmEnviar>* f = nullptr;
  return f;
}
}  // namespace

// After LiberaFrmEnviar the next call makes a new holder, so a reference obtained before that must
// not be kept.
FrmEnviar& gFrmEnviar() {
  if (!Formulario()) Formulario() = new forms::FormHolder<FrmEnviar>();
  return **Formulario();
}

// Tested in this order so that asking never creates the holder, and the form is reached through it
// only once loaded.
bool FrmEnviarVisible() {
  return Formulario() && Formulario()->Loaded() && (*Formulario())->isVisible();
}

// Harmless when there is no form, since deleting null does nothing; the cleared pointer lets
// gFrmEnviar start again.
void LiberaFrmEnviar() {
  delete Formulario();
  Formulario() = nullptr;
}

}  // namespace mail
