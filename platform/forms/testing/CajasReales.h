#pragma once
// Real message boxes on the real display (PantallaReal.h), as the program shows them, each
// answered after a moment by a click on the button of the answer the test gives: the windows go
// through every activation the user sees.

#include "platform/dialogs/DialogHook.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace forms::testing {

// Installed while it lives. The answers go to the boxes in turn (Cancel once they run out); a
// box whose owner is given takes it instead of the active window. An input box fails the test.
class CajasReales : public dialogs::DialogHook {
 public:
  explicit CajasReales(QList<int> respuestas, QList<QWidget*> duenos = {});
  ~CajasReales() override;
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  bool inputBox(const QString&, const QString&, const QString&, QString*) override;

  QStringList vistas;  // the prompts shown, in turn

 private:
  QList<int> respuestas_;
  QList<QWidget*> duenos_;
};

}  // namespace forms::testing
