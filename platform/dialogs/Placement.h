#pragma once
#include <QString>

class QWidget;

namespace dialogs {

// The window a box belongs to: the active window of the program, if any.
QWidget* OwnerWindow();
// A box's title: the one given, else its owner's, else the application's.
QString TitleOver(const QString& title, const QWidget* owner);
// Makes box a plain dialog of owner (a title and a close button, no minimise or maximise)
// and puts it in the middle of owner (of the screen without one), whatever the window
// manager would choose.
void PlaceOver(QWidget* box, QWidget* owner);

}  // namespace dialogs
