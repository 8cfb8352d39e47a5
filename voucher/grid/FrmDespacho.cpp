/*
 * Edits the three texts of a DespachoDatos, or a single date when its vencimiento flag is set.
 * Carga copies d into the boxes and shapes the form for the mode; Enter on a field, the lookup and
 * Accept copy the boxes back into d. The index of a box in TxtFields is also its index in d.campo:
 * 0 origin, 1 dispatch number or expiry date, 2 customs office. Accept hides the form only when d
 * accepts the data.
 */
#include "voucher/grid/FrmDespacho.h"

#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/EstiloFormulario.h"

namespace vgrid {

FrmDespacho::FrmDespacho(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmDespacho"));
  setWindowTitle(QStringLiteral("Información del Despacho"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(420, 150);
  SetKeyPreview(true);
  struct Fila {
    int campo, etiqueta, y, largo;
    const char* dataField;
    const char* texto;
  };
  // The rows stand in screen order, which also gives the tab order, while the indexes follow the
  // control arrays: the first row is box 1 with label 4. Box 0 is 60 wide and ends at 170, which
  // leaves room for the origin's description at 176.
  const Fila filas[] = {{1, 4, 12, 25, "Despacho", "Despacho Nro."},
                        {0, 0, 42, 4, "Origen", "Origen"},
                        {2, 1, 72, 50, "Aduana", "Aduana"}};
  int tab = 0;
  for (const Fila& f : filas) {
    auto* l = Label5.Load(f.etiqueta, new forms::Label(QString::fromUtf8(f.texto), this));
    l->setGeometry(10, f.y + 3, 95, 20);
    auto* t = TxtFields.Load(f.campo, new forms::TextBox(this));
    t->SetDataField(QString::fromLatin1(f.dataField));
    t->SetMaxLength(f.largo);
    t->setGeometry(110, f.y, f.campo == 0 ? 60 : 290, 22);
    t->setProperty("TabIndex", tab++);
  }
  LblDesc = new forms::Label(QString(), this, QStringLiteral("LblDesc"));
  LblDesc->setGeometry(176, 45, 230, 20);
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdConsultar =
      new forms::CommandButton(QStringLiteral("C&onsultar"), this, QStringLiteral("CmdConsultar"));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdAceptar->setGeometry(110, 110, 90, 28);
  CmdConsultar->setGeometry(210, 110, 90, 28);
  CmdCancelar->setGeometry(310, 110, 90, 28);
  // The buttons go on from the fields' counter, so they take TabIndex 3, 4 and 5.
  for (auto* b : {CmdAceptar, CmdConsultar, CmdCancelar}) {
    b->setProperty("TabIndex", tab++);
    b->setAutoDefault(false);
  }
  ApplyTabIndex();

  vb::IgnoreErrors([&] { gUtiles().AjustaFormulario(this, false); });
  AsignaIconoFormulario(this);

  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { Aceptar(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this, [this] { Cancelar(); });
  connect(CmdConsultar, &forms::CommandButton::Click, this, [this] { Consultar(); });
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyF2)
      k = 0, Aceptar();
    else if (k == grid::vbKeyF5)
      k = 0, Consultar();
  });
  for (forms::TextBox* t : TxtFields.Members()) {
    const int i = t->Index();
    forms::ControlEvents* ev = forms::Events(t);
    // A click on the lookup button takes the focus away from the field, so Consultar needs this
    // index to go on from where the user was.
    connect(ev, &forms::ControlEvents::GotFocus, this, [this, i] { ultimoCampo_ = i; });
    connect(ev, &forms::ControlEvents::LostFocus, this, [t] {
      t->SetBackColor(0xFFFFFF);
      t->SetForeColor(0);
    });
    connect(ev, &forms::ControlEvents::KeyDown, this, [this, i](int& k, int) {
      if (gControles().EsTeclaAvance(k)) k = 0, Enter(i);
    });
    connect(ev, &forms::ControlEvents::KeyPress, this, [t](int& k) {
      QChar c(k);
      gControles().FiltraTecla(t, c);
      k = c.unicode();
    });
  }
}

// d.Carga has to run first, as the texts, the description and the mode are all read from d. In the
// expiry mode box 1 is reused for the date: it gets the FECHA tag and 10 characters, enough for
// 31/12/2024, and the other two boxes are hidden.
void FrmDespacho::Carga() {
  d.Carga();
  for (int i = 0; i < 3; ++i) TxtFields(i)->SetText(d.campo[i]);
  LblDesc->SetCaption(d.descripcionOrigen);
  const bool v = d.vencimiento;
  CmdConsultar->setVisible(!v);
  Label5(4)->SetCaption(v ? QStringLiteral("Vencimiento") : QStringLiteral("Despacho Nro."));
  Label5(0)->SetCaption(v ? QString() : QStringLiteral("Origen"));
  Label5(1)->SetCaption(v ? QString() : QStringLiteral("Aduana"));
  for (int i : {0, 1}) Label5(i)->setVisible(!v);
  for (int i : {0, 2}) TxtFields(i)->setVisible(!v);
  TxtFields(1)->SetTag(v ? QStringLiteral("FECHA") : QString());
  TxtFields(1)->SetMaxLength(v ? 10 : 25);
}

// Only the origin has a check here. A blank origin clears the description, so that the label does
// not go on naming the former one.
void FrmDespacho::AlCampo(int index) {
  d.campo[index] = TxtFields(index)->Text();
  if (index == 0) {
    d.ValidaOrigen();
    if (d.campo[0].trimmed().isEmpty()) d.descripcionOrigen.clear();
    LblDesc->SetCaption(d.descripcionOrigen);
  }
}

void FrmDespacho::Enter(int index) {
  AlCampo(index);
  gControles().AvanzaControl(grid::vbKeyReturn);
}

void FrmDespacho::Aceptar() {
  // All three boxes are copied again, because a field left with the mouse has not passed through
  // AlCampo.
  for (int i = 0; i < 3; ++i) d.campo[i] = TxtFields(i)->Text();
  const bool ok = d.Aceptar();
  LblDesc->SetCaption(d.descripcionOrigen);
  if (ok) Hide();
}

// The typed texts are not copied to d, which is initialised instead.
void FrmDespacho::Cancelar() {
  d.InicializaDatos();
  Hide();
}

// A lookup left without a choice keeps the origin typed.
void FrmDespacho::Consultar() {
  ConsultaOrigenes* c = ConsultaDeOrigenes();
  const QString elegido = c ? c->Elige().trimmed() : QString();
  if (!elegido.isEmpty()) TxtFields(0)->SetText(elegido);
  // This stores the field the user was in and moves on. If that was box 2, the chosen origin has
  // not reached d yet, so AlCampo(0) follows to store and check it.
  Enter(ultimoCampo_);
  AlCampo(0);
}

}  // namespace vgrid
