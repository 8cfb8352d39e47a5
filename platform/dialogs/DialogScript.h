#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/dialogs/DialogHook.h"

namespace dialogs {

// A box that was shown while a script was installed.
struct ShownBox {
  enum Kind { Message, Input };
  Kind kind = Message;
  QString prompt;
  int buttons = 0;      // message boxes
  QString title;        // as passed by the caller
  QString defaultText;  // input boxes
  int answer = 0;       // message boxes
  QString answerText;   // input boxes
};

// Answers boxes from a queue of expectations, in order, and records every box.
// A box nobody expected, one whose prompt or title differ, or an answer its buttons
// cannot give is reported to the failure reporter; unexpected message boxes answer
// Cancel (2), unexpected input boxes are cancelled. Installed for its lifetime;
// expectations left over at destruction are reported too.
class DialogScript : public DialogHook {
 public:
  using FailureReporter = std::function<void(const QString& message)>;

  explicit DialogScript(FailureReporter reporter);
  ~DialogScript() override;
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // The next box is a message box answered with answer; promptContains and title
  // are checked when given (title compared as passed by the caller).
  DialogScript& expectMsgBox(int answer, const QString& promptContains = QString(),
                             std::optional<QString> title = std::nullopt);
  // The next box is an input box answered with answer; nullopt cancels it.
  DialogScript& expectInputBox(std::optional<QString> answer,
                               const QString& promptContains = QString());

  const QList<ShownBox>& shown() const { return shown_; }
  qsizetype pending() const { return expected_.size(); }
  // Reports any expectation left and forgets them.
  void verify();

  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  bool inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                QString* answer) override;

 private:
  struct Expected {
    ShownBox::Kind kind;
    int answer;
    std::optional<QString> answerText;
    QString promptContains;
    std::optional<QString> title;
  };
  void fail(const QString& message);

  FailureReporter reporter_;
  QList<Expected> expected_;
  QList<ShownBox> shown_;
};

}  // namespace dialogs
