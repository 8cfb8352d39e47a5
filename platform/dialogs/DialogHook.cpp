#include "platform/dialogs/DialogHook.h"

#include <QList>

#include "platform/dialogs/QtDialogs.h"

namespace dialogs {

namespace {

QList<DialogHook*>& hooks() {
  static QList<DialogHook*> stack;
  return stack;
}

}  // namespace

void installHook(DialogHook* hook) {
  if (hook) hooks().append(hook);
}

void removeHook(DialogHook* hook) { hooks().removeAll(hook); }

DialogHook& currentHook() {
  static QtDialogs screen;
  return hooks().isEmpty() ? static_cast<DialogHook&>(screen) : *hooks().last();
}

}  // namespace dialogs
