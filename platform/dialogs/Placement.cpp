/*
 * Finds the window a box belongs to, the title it shows and its place on the screen. PlaceOver
 * centres the box once, then leaves an event filter on it that centres it again as its size
 * changes.
 */
#include "platform/dialogs/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/dialogs/MsgBox.h"

namespace dialogs {

QWidget* OwnerWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return QApplication::activeWindow();
}

QString TitleOver(const QString& title, const QWidget* owner) {
  if (!title.isEmpty()) return title;
  if (owner && !owner->windowTitle().isEmpty()) return owner->windowTitle();
  return applicationTitle();
}

namespace {

QRect AreaOf(const QWidget* owner) {
  if (owner) return owner->window()->frameGeometry();
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect();
}

void Centre(QWidget* box, const QWidget* owner) {
  const QRect area = AreaOf(owner);
  // For an area of 800 by 600 at the origin the centre is (399, 299), so a box of 200 by 100 goes
  // to (299, 249).
  if (area.isValid()) box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
}

// A message box lays its text out again as it is shown (a long line makes it wider): it is
// centred again on each resize, until the user moves it.
class Centrador : public QObject {
 public:
  // The box is the parent, so the filter is freed with it. The owner may go earlier: QPointer then
  // turns null and the screen is used.
  Centrador(QWidget* box, QWidget* owner) : QObject(box), box_(box), owner_(owner) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::Resize && !movido_) Centre(box_, owner_);
    if (watched == box_ && event->type() == QEvent::NonClientAreaMouseButtonPress) movido_ = true;
    // The events are only watched; the box must still receive them.
    return false;
  }

 private:
  QWidget* box_;
  QPointer<QWidget> owner_;
  bool movido_ = false;
};

}  // namespace

void PlaceOver(QWidget* box, QWidget* owner) {
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  // Centring uses the box's size, so the size has to be settled first.
  box->adjustSize();
  Centre(box, owner);
  new Centrador(box, owner);
}

}  // namespace dialogs
