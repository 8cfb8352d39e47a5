#pragma once
// For tests only: the script of boxes with failures reported to GoogleTest.
#include <gtest/gtest.h>

#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/DialogScript.h"

namespace dialogs {

// A box shown where no script is installed fails the test too, instead of waiting
// offscreen for a click that never comes.
inline const bool kUnscriptedBoxesFailTests = [] {
  setUnattendedReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
  return true;
}();

// dialogs::ScriptedDialogs boxes;
// boxes.expectMsgBox(vbYes, "¿Desea grabar");
class ScriptedDialogs : public DialogScript {
 public:
  ScriptedDialogs()
      : DialogScript([](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}
};

}  // namespace dialogs
