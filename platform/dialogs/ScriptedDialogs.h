#pragma once
// For tests only: the script of boxes with failures reported to GoogleTest.
#include <gtest/gtest.h>

#include "platform/dialogs/DialogScript.h"

namespace dialogs {

// dialogs::ScriptedDialogs boxes;
// boxes.expectMsgBox(vbYes, "¿Desea grabar");
class ScriptedDialogs : public DialogScript {
 public:
  ScriptedDialogs()
      : DialogScript([](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}
};

}  // namespace dialogs
