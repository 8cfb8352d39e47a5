/*
 * Decides who answers a box. Installed hooks sit in one list, and the last one gets the box; with
 * the list empty, a fallback built on first use takes it. The fallback asks unattended() for each
 * box and either passes it to the Qt boxes or reports it and returns an answer without waiting.
 * The list holds plain pointers, so a hook must be removed before it is destroyed.
 */
#include "platform/dialogs/DialogHook.h"

#include <QApplication>
#include <QList>
#include <cstdio>

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/QtDialogs.h"

namespace dialogs {

namespace {

QList<DialogHook*>& hooks() {
  static QList<DialogHook*> stack;
  return stack;
}

// A local static is built at first use, so a reporter can be set while globals are still being
// initialised, as ScriptedDialogs.h does.
std::function<void(const QString&)>& unattendedReporter() {
  static std::function<void(const QString&)> reporter;
  return reporter;
}

void reportUnattended(const QString& message) {
  if (unattendedReporter())
    unattendedReporter()(message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The Qt boxes, unless there is no one to answer them: a modal box offscreen
// would wait for ever.
class ScreenDialogs : public DialogHook {
 public:
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    if (!unattended()) return boxes_.msgBox(prompt, buttons, title);
    const int answer = unattendedAnswerOf(buttons);
    reportUnattended(
        QStringLiteral("Message box nobody can answer: \"%1\" (title \"%2\"), answered %3")
            .arg(prompt, title)
            .arg(answer));
    return answer;
  }
  bool inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                QString* answer) override {
    if (!unattended()) return boxes_.inputBox(prompt, title, defaultText, answer);
    reportUnattended(QStringLiteral("Input box nobody can answer: \"%1\" (title \"%2\"), cancelled")
                         .arg(prompt, title));
    return false;
  }
  bool passwordBox(const QString& prompt, const QString& title, QString* answer) override {
    if (!unattended()) return boxes_.passwordBox(prompt, title, answer);
    // Reports and cancels through the unattended branch of inputBox; answer is left untouched.
    return inputBox(prompt, title, QString(), answer);
  }

 private:
  QtDialogs boxes_;
};

}  // namespace

void installHook(DialogHook* hook) {
  if (hook) hooks().append(hook);
}

void removeHook(DialogHook* hook) { hooks().removeAll(hook); }

DialogHook& currentHook() {
  static ScreenDialogs screen;
  // The cast gives both branches one type, as the conditional operator needs.
  return hooks().isEmpty() ? static_cast<DialogHook&>(screen) : *hooks().last();
}

void setUnattendedReporter(std::function<void(const QString& message)> reporter) {
  unattendedReporter() = std::move(reporter);
}

bool unattended() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace dialogs
