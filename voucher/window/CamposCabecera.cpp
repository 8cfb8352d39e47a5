// The events of the header boxes and of their drop-down lookup.
#include "voucher/window/CamposCabecera.h"

#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"
#include "session/ModSesion.h"
#include "ui/codelookup/ActivaBusquedaCodigo.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/window/VentanaComprobante.h"

#include <QApplication>
#include <QMouseEvent>

namespace vwin {

namespace {

forms::ControlEvents* EventosDe(forms::TextBox* t) { return forms::Events(t); }

int BotonDe(Qt::MouseButton b) {
  return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

bool Dentro(const QWidget* w, const QWidget* contenedor) {
  return w && contenedor && (w == contenedor || contenedor->isAncestorOf(w));
}

}  // namespace

CamposCabecera::CamposCabecera(VentanaComprobante& v, const ControlesCabecera& c, QObject* parent)
    : QObject(parent), v_(v), c_(c) {
  ConectaCabecera();
  ConectaActivos();
}

void CamposCabecera::ConectaCabecera() {
  if (!c_.txtFields) return;
  using forms::ControlEvents;
  const forms::ControlArray<forms::TextBox>& a = *c_.txtFields;
  a.OnEach(EventosDe, &ControlEvents::GotFocus, [this](int i) { txtFields_GotFocus(i); });
  a.OnEach(EventosDe, &ControlEvents::LostFocus, [this](int i) { txtFields_LostFocus(i); });
  a.OnEach(EventosDe, &ControlEvents::KeyDown,
           [this](int i, int& k, int s) { txtFields_KeyDown(i, k, s); });
  a.OnEach(EventosDe, &ControlEvents::KeyUp,
           [this](int i, int& k, int s) { txtFields_KeyUp(i, k, s); });
  a.OnEach(EventosDe, &ControlEvents::KeyPress,
           [this](int i, int& k) { txtFields_KeyPress(i, k); });
  a.OnEach(EventosDe, &ControlEvents::Validate,
           [this](int i, bool& cancel) { txtFields_Validate(i, cancel); });
  for (forms::TextBox* t : a.Members()) {
    t->installEventFilter(this);
    // The right button is the box's lookup, not the edit menu.
    t->setContextMenuPolicy(Qt::PreventContextMenu);
  }
}

void CamposCabecera::ConectaActivos() {
  for (forms::TextBox* t : {c_.txtEdit2, c_.TxtMarca_Nombre, c_.TxtMarca_CodArtProv})
    if (t)
      connect(forms::Events(t), &forms::ControlEvents::GotFocus, this,
              [this, t] { mControlActivo = t; });
  if (BusquedaCodigo* b = c_.BusquedaCodigo1) {
    connect(b, &BusquedaCodigo::CodigoSeleccionado, this,
            [this] { BusquedaCodigo1_CodigoSeleccionado(); });
    // The control is made of inner boxes: it loses the focus when none of them keeps it.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* antes, QWidget* ahora) { AlCambiarFoco(antes, ahora); });
  }
}

void CamposCabecera::AlCambiarFoco(QWidget* antes, QWidget* ahora) {
  BusquedaCodigo* b = c_.BusquedaCodigo1;
  // Another window taking the focus (a message, a dialog of the lookup) is not leaving it.
  if (!b || !ahora || ahora->window() != b->window()) return;
  if (Dentro(antes, b) && !Dentro(ahora, b)) BusquedaCodigo1_LostFocus();
}

bool CamposCabecera::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  auto* caja = qobject_cast<forms::TextBox*>(watched);
  if (!caja || !c_.txtFields || !c_.txtFields->Exists(caja->Index()) ||
      (*c_.txtFields)(caja->Index()) != caja)
    return false;
  const auto* m = static_cast<QMouseEvent*>(event);
  const QPointF p = m->position();
  txtFields_MouseDown(caja->Index(), BotonDe(m->button()), grid::VbShiftOf(m->modifiers()),
                      float(grid::TwipsOf(int(p.x()))), float(grid::TwipsOf(int(p.y()))));
  return false;
}

forms::TextBox* CamposCabecera::Caja(int Index) const {
  return c_.txtFields && c_.txtFields->Exists(Index) ? (*c_.txtFields)(Index) : nullptr;
}

forms::TextBox* CamposCabecera::CajaDe(const QString& dataField) const {
  return c_.txtFields ? c_.txtFields->ByDataField(dataField) : nullptr;
}

void CamposCabecera::txtFields_GotFocus(int Index) {
  forms::TextBox* caja = Caja(Index);
  if (!caja) return;
  v_.Estado().mIndiceCampo = Index;
  // Back from a message the box was never left: a refusal its key gave stays given, or the
  // next click elsewhere (Cerrar) would be spent on the same message again.
  const bool vuelta = cajaEnOtraVentana_ == Index;
  cajaEnOtraVentana_ = -1;
  if (!vuelta) caja->SetCausesValidation(true);
  UtilKor& barra = v_.Barra();
  barra.SetConsultaEnabled(!caja->Tag().isEmpty());
  mControlActivo = caja;
  caja->SetBackColor(gColorFondo);
  caja->SetForeColor(gColorLetra);
  if (barra.ConsultaEnabled()) {
    caja->SetSelStart(0);
    caja->SetSelLength(int(caja->Text().trimmed().size()));
  }
}

void CamposCabecera::txtFields_LostFocus(int Index) {
  forms::TextBox* caja = Caja(Index);
  if (!caja) return;
  caja->SetBackColor(0xFFFFFF);
  caja->SetForeColor(0);
  if (!caja->window()->isActiveWindow()) {
    cajaEnOtraVentana_ = Index;
    return;
  }
  cajaEnOtraVentana_ = -1;
  // A box validated by its key must not keep the box the user goes to next from being
  // validated: its mark matters only while it has the focus, and its next visit arms it.
  caja->SetCausesValidation(true);
}

void CamposCabecera::txtFields_KeyDown(int Index, int& KeyCode, int) {
  forms::TextBox* caja = Caja(Index);
  if (!caja) return;
  cajaTecla_ = Index, tecla_ = KeyCode;
  if (c_.BusquedaCodigo1) c_.BusquedaCodigo1->CodigoAnt = caja->Text();
  if (!gControles().EsTeclaAvance(KeyCode)) return;
  v_.CampoValida(*caja);
  caja->SetCausesValidation(false);
  if (v_.Estado().mHayError) return;
  // A value confirmed right after a lookup dialog closed: the window may not be active
  // again yet, and the move starts from the box.
  if (!QApplication::focusWidget()) {
    QApplication::setActiveWindow(caja->window());
    caja->setFocus();
  }
  gControles().AvanzaControl(KeyCode);
}

void CamposCabecera::txtFields_KeyUp(int Index, int& KeyCode, int) {
  forms::TextBox* caja = Caja(Index);
  BusquedaCodigo* b = c_.BusquedaCodigo1;
  if (!caja || !b) return;
  if (cajaTecla_ != Index || tecla_ != KeyCode) return;
  b->SetgConnString(gDB().gConnString);
  b->Buscar = caja->Text();
  ActivaBusquedaCodigo(b, caja, KeyCode, QStringLiteral("0"));
}

void CamposCabecera::txtFields_KeyPress(int Index, int& KeyAscii) {
  vb::IgnoreErrors([&] {
    forms::TextBox* caja = Caja(Index);
    if (!caja) return;
    if (caja->DataField().trimmed().left(3).compare(QLatin1String("OBS"), Qt::CaseInsensitive) == 0)
      return;
    QChar caracter(KeyAscii);
    gControles().FiltraTecla(caja, caracter);
    KeyAscii = caracter.unicode();
  });
}

void CamposCabecera::txtFields_MouseDown(int Index, int Button, int, float, float) {
  forms::TextBox* caja = Caja(Index);
  if (!caja) return;
  mControlActivo = caja;
  if (Button == 2) cmdConsultar();
}

void CamposCabecera::txtFields_Validate(int Index, bool&) {
  forms::TextBox* caja = Caja(Index);
  if (caja && caja->CausesValidation()) v_.CampoValida(*caja);
}

void CamposCabecera::BusquedaCodigo1_LostFocus() {
  vb::IgnoreErrors([&] {
    if (c_.BusquedaCodigo1) c_.BusquedaCodigo1->setVisible(false);
    if (forms::TextBox* caja = Caja(v_.Estado().mIndiceCampo)) caja->setFocus();
  });
}

void CamposCabecera::BusquedaCodigo1_CodigoSeleccionado() {
  BusquedaCodigo* b = c_.BusquedaCodigo1;
  const int i = v_.Estado().mIndiceCampo;
  forms::TextBox* caja = Caja(i);
  if (!b || !caja) return;
  // Left with Esc (no code): the box keeps what it had (the date before the calendar).
  if (b->codigo.trimmed().isEmpty()) {
    b->setVisible(false);
    caja->setFocus();
    return;
  }
  caja->SetText(b->codigo.trimmed());
  caja->setFocus();
  int enter = 13;
  txtFields_KeyDown(i, enter, 0);
  b->setVisible(false);
}

bool CamposCabecera::TeclaParaBarra(int KeyCode) {
  BusquedaCodigo* abierto = nullptr;
  for (BusquedaCodigo* b : {c_.BusquedaCodigo2, c_.BusquedaCodigo1})
    if (b && b->isVisible() && !abierto) abierto = b;
  if (!abierto) return true;
  if (KeyCode != 116) return false;
  if (auto* caja = qobject_cast<forms::TextBox*>(mControlActivo.data()))
    caja->SetText(abierto->TextoIngresado);
  return true;
}

}  // namespace vwin
