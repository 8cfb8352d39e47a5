/*
 * Drives one notice window that is built when first needed and destroyed on closing, so its texts
 * do not carry over to the next operation. A QPointer tracks it and turns null if something else
 * deletes the window, after which Carga builds another. One shared instance serves the program
 * until LiberaDisplay drops it.
 */
#include "ui/common/Dll_Display.h"

#include <QCoreApplication>
#include <QPushButton>
#include <memory>

#include "platform/forms/Runtime.h"
#include "ui/common/Lbf_CtrlDisplay.h"

Dll_Display::~Dll_Display() {
  // A widget must not be destroyed once the application object is gone.
  if (QCoreApplication::instance()) delete ventana_.data();
}

Lbf_CtrlDisplay* Dll_Display::Carga() {
  if (!ventana_) ventana_ = new Lbf_CtrlDisplay();
  return ventana_;
}

void Dll_Display::CartelInicio(const QString& Titulo, int PermiteCancelar) {
  Lbf_CtrlDisplay* v = Carga();
  v->Timer1->setInterval(100);
  v->Timer1->start();
  v->setWindowTitle(Titulo);
  v->CmdDisplayCancelar->setVisible(PermiteCancelar != 0);
  v->show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
  Lbf_CtrlDisplay* v = Carga();
  const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
  for (int i = 0; i < 3; ++i) {
    if (!lineas[i]->has_value()) continue;
    const QVariant& valor = **lineas[i];
    QString texto;
    if (!valor.isNull() && valor.canConvert<QString>()) texto = valor.toString();
    v->LblCtrol[i]->setText(texto);
  }
  v->repaint();
  // Read before events are processed, so a click handled by the DoEvents below is reported by the
  // next call.
  Cancelado = v->CmdDisplayCancelar->text() == QLatin1String("Abortado");
  forms::DoEvents();
}

void Dll_Display::CartelCerrar() {
  if (!ventana_) return;
  ventana_->Timer1->setInterval(0);
  ventana_->Timer1->stop();
  ventana_->hide();
  delete ventana_.data();
  ventana_ = nullptr;
}

void Dll_Display::Siempre_Visible(bool valor) {
  Lbf_CtrlDisplay* v = Carga();
  // Changing a window flag hides the window in Qt, so its place and visibility are saved first and
  // restored afterwards.
  const QRect geometria = v->geometry();
  const bool visible = v->isVisible();
  v->setWindowFlag(Qt::WindowStaysOnTopHint, valor);
  v->setGeometry(geometria);
  if (visible) v->show();
}

namespace {
std::unique_ptr<Dll_Display>& Instancia() {
  static std::unique_ptr<Dll_Display> instancia;
  return instancia;
}
}  // namespace

Dll_Display& gDisplay() {
  auto& i = Instancia();
  if (!i) i = std::make_unique<Dll_Display>();
  return *i;
}

void LiberaDisplay() { Instancia().reset(); }
