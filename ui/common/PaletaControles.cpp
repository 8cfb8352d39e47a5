/*
 * Recolours widgets through a copy of their palette, so roles not named keep their colours; a
 * panel passes its background on to its child widgets at every depth.
 */
#include "ui/common/PaletaControles.h"

#include <QFrame>

void PintaPaleta(QWidget* w,
                 std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colores) {
  QPalette p = w->palette();
  for (const auto& [rol, color] : colores) p.setColor(QPalette::All, rol, color);
  w->setPalette(p);
}

void PintaEtiqueta(QWidget* etiqueta, const QColor& fondo, const QColor& texto) {
  if (!etiqueta) return;
  etiqueta->setAutoFillBackground(true);
  PintaPaleta(etiqueta, {{QPalette::Window, fondo}, {QPalette::WindowText, texto}});
}

void PintaFondoPanel(QWidget* panel, const QColor& fondo) {
  if (!panel) return;
  const auto pinta = [&](QWidget* w) {
    // Boxes and buttons draw their own faces in these colours; the panel and its labels are
    // filled.
    if (w == panel || qobject_cast<QFrame*>(w)) w->setAutoFillBackground(true);
    // The background role comes last because a widget may fill itself from a role other than these
    // three. QLabel derives from QFrame, so the test above includes labels.
    PintaPaleta(w, {{QPalette::Window, fondo},
                    {QPalette::Base, fondo},
                    {QPalette::Button, fondo},
                    {w->backgroundRole(), fondo}});
  };
  pinta(panel);
  for (QWidget* w : panel->findChildren<QWidget*>()) pinta(w);
}
