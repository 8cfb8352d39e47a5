#include "platform/dialogs/Placement.h"

#include <QApplication>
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

void PlaceOver(QWidget* box, QWidget* owner) {
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  box->adjustSize();
  QRect area;
  if (owner)
    area = owner->window()->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid()) box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
}

}  // namespace dialogs
