/*
 * Keeps the panels in the order they were added and finds them by key, whatever its case, or by
 * number. A repeated key is refused before the panel is built, so a failed AddPanel leaves the bar
 * as it was. A lookup that finds nothing raises an error and never returns null.
 */
#include "platform/forms/StatusBar.h"

#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"

namespace forms {

namespace {

[[noreturn]] void RaiseNotFound() {
  vb::Raise(35601, QStringLiteral("No se encontró el elemento"));
}

}  // namespace

StatusPanel::StatusPanel(const QString& key, QWidget* parent) : QLabel(parent), key_(key) {
  setTextFormat(Qt::PlainText);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
}

void StatusPanel::SetWidth(int twips) {
  width_ = twips;
  if (twips > 0)
    setFixedWidth(grid::PixelsOf(twips));
  else
    setMinimumWidth(0);
}

StatusBar::StatusBar(QWidget* parent, const QString& name) : QStatusBar(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setSizeGripEnabled(false);
}

StatusPanel* StatusBar::AddPanel(const QString& key, const QString& text, int widthTwips) {
  // Empty keys may repeat; such panels are told apart by number.
  if (!key.isEmpty())
    for (StatusPanel* p : panels_)
      if (p->Key().compare(key, Qt::CaseInsensitive) == 0)
        vb::Raise(35602, QStringLiteral("La clave no es única en la colección"));
  auto* panel = new StatusPanel(key, this);
  panel->setText(text);
  panel->SetWidth(widthTwips);
  // Stretch 1 lets panels without a width share the room that the fixed ones leave.
  addPermanentWidget(panel, widthTwips > 0 ? 0 : 1);
  panels_.append(panel);
  return panel;
}

StatusPanel* StatusBar::Panels(const QString& key) const {
  for (StatusPanel* p : panels_)
    if (p->Key().compare(key, Qt::CaseInsensitive) == 0) return p;
  RaiseNotFound();
}

StatusPanel* StatusBar::Panels(int number) const {
  if (number < 1 || number > panels_.size()) RaiseNotFound();
  return panels_[number - 1];
}

}  // namespace forms
