/*
 * Stands in for the user in tests: a queue of expectations supplies the answers and a list keeps
 * what was shown. The constructor puts the script on the hook stack, so MsgBox and InputBox reach
 * its overrides while it is the last one installed. Each box is checked against the head of the
 * queue only. Differences go to the reporter and never stop the run, so the caller still gets an
 * answer.
 */
#include "platform/dialogs/DialogScript.h"

#include "platform/dialogs/MsgBox.h"

namespace dialogs {

namespace {

QString describe(const QString& prompt, const QString& title) {
  return QStringLiteral("\"%1\" (título \"%2\")").arg(prompt, title);
}

}  // namespace

DialogScript::DialogScript(FailureReporter reporter) : reporter_(std::move(reporter)) {
  installHook(this);
}

// Leaves the stack first, so that a box shown while verify() reports no longer reaches a script
// being destroyed.
DialogScript::~DialogScript() {
  removeHook(this);
  verify();
}

DialogScript& DialogScript::expectMsgBox(int answer, const QString& promptContains,
                                         std::optional<QString> title) {
  expected_.append({ShownBox::Message, answer, std::nullopt, promptContains, std::move(title)});
  return *this;
}

DialogScript& DialogScript::expectInputBox(std::optional<QString> answer,
                                           const QString& promptContains) {
  expected_.append({ShownBox::Input, 0, std::move(answer), promptContains, std::nullopt});
  return *this;
}

void DialogScript::verify() {
  for (const Expected& e : expected_) {
    fail(QStringLiteral("Expected %1 box was never shown (prompt containing \"%2\")")
             .arg(e.kind == ShownBox::Message ? QStringLiteral("a message")
                                              : QStringLiteral("an input"),
                  e.promptContains));
  }
  // Forgetting them keeps the destructor from reporting the same leftovers after an explicit
  // verify().
  expected_.clear();
}

void DialogScript::fail(const QString& message) {
  if (reporter_) reporter_(message);
}

int DialogScript::msgBox(const QString& prompt, int buttons, const QString& title) {
  ShownBox shown;
  shown.kind = ShownBox::Message;
  shown.prompt = prompt;
  shown.buttons = buttons;
  shown.title = title;
  // Stands unless an expectation below replaces it.
  shown.answer = vbCancel;
  // A box of the other kind does not use up the expectation: it stays at the head and meets the
  // next box, or verify().
  if (expected_.isEmpty() || expected_.first().kind != ShownBox::Message) {
    fail(QStringLiteral("Unexpected message box %1").arg(describe(prompt, title)));
  } else {
    const Expected e = expected_.takeFirst();
    if (!e.promptContains.isEmpty() && !prompt.contains(e.promptContains))
      fail(QStringLiteral("Message box %1 does not contain \"%2\"")
               .arg(describe(prompt, title), e.promptContains));
    if (e.title && *e.title != title)
      fail(QStringLiteral("Message box %1 was expected with title \"%2\"")
               .arg(describe(prompt, title), *e.title));
    // With vbYesNo the possible answers are 6 and 7, so a scripted vbRetry (4) is reported, yet
    // still returned.
    if (!answersOf(buttons).contains(e.answer))
      fail(QStringLiteral("Message box %1 with buttons %2 cannot answer %3")
               .arg(describe(prompt, title))
               .arg(buttons)
               .arg(e.answer));
    shown.answer = e.answer;
  }
  shown_.append(shown);
  return shown.answer;
}

bool DialogScript::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                            QString* answer) {
  ShownBox shown;
  shown.kind = ShownBox::Input;
  shown.prompt = prompt;
  shown.title = title;
  shown.defaultText = defaultText;
  bool accepted = false;
  if (expected_.isEmpty() || expected_.first().kind != ShownBox::Input) {
    fail(QStringLiteral("Unexpected input box %1").arg(describe(prompt, title)));
  } else {
    const Expected e = expected_.takeFirst();
    if (!e.promptContains.isEmpty() && !prompt.contains(e.promptContains))
      fail(QStringLiteral("Input box %1 does not contain \"%2\"")
               .arg(describe(prompt, title), e.promptContains));
    // Without a text the expectation is used up but the box counts as cancelled, and answer is not
    // written.
    if (e.answerText) {
      accepted = true;
      *answer = *e.answerText;
      shown.answerText = *e.answerText;
    }
  }
  shown_.append(shown);
  return accepted;
}

}  // namespace dialogs
