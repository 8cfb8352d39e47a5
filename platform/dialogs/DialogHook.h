#pragma once
#include <QString>
#include <functional>

namespace dialogs {

// Where MsgBox and InputBox go. The program uses the Qt boxes; tests install a
// script. Hooks stack: installing one hides the previous until it is removed.
class DialogHook {
 public:
  virtual ~DialogHook() = default;
  virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
  // Returns false when cancelled.
  virtual bool inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                        QString* answer) = 0;
  // An input box whose text is not shown as typed (an access key). Scripts answer it as an
  // input box.
  virtual bool passwordBox(const QString& prompt, const QString& title, QString* answer) {
    return inputBox(prompt, title, QString(), answer);
  }
};

void installHook(DialogHook* hook);
// Removes hook wherever it is in the stack.
void removeHook(DialogHook* hook);
// The hook in use: the last installed, else the screen: the Qt boxes, or, where
// nobody can answer them (no QApplication, or the offscreen platform of test runs),
// no box at all: the box is reported and gets its safest answer (unattendedAnswerOf).
DialogHook& currentHook();

// Where boxes nobody can answer are reported (stderr when none is set). Tests make
// them fail the test (ScriptedDialogs.h does so for every test that includes it).
void setUnattendedReporter(std::function<void(const QString& message)> reporter);
// True when boxes would go to the screen and nobody can answer there.
bool unattended();

}  // namespace dialogs
