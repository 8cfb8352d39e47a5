#pragma once
#include <QString>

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
};

void installHook(DialogHook* hook);
// Removes hook wherever it is in the stack.
void removeHook(DialogHook* hook);
// The hook in use: the last installed, else the Qt boxes.
DialogHook& currentHook();

}  // namespace dialogs
