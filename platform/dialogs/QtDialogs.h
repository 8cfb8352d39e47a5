#pragma once
#include <QString>

#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/Placement.h"

class QMessageBox;
class QInputDialog;

namespace dialogs {

// The boxes on screen: QMessageBox and QInputDialog with Spanish buttons. Without
// a QApplication the prompt goes to stderr and the box gives its default button's
// answer (empty text for an input box).
class QtDialogs : public DialogHook {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  bool inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                QString* answer) override;
  bool passwordBox(const QString& prompt, const QString& title, QString* answer) override;

  // The widgets, set up but not shown (for tests of their look).
  // Its owner is the active window unless one is given.
  static QMessageBox* createMessageBox(const QString& prompt, int buttons, const QString& title,
                                       QWidget* owner = OwnerWindow());
  // The answer of the button clicked on a box made by createMessageBox.
  static int answerOf(QMessageBox* box);

 private:
  bool textBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked,
               QString* answer);
};

}  // namespace dialogs
