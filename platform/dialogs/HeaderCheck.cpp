#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/QtDialogs.h"
