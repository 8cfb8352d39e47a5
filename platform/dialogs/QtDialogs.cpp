/*
 * Shows the boxes with Qt widgets and turns the button pressed back into an answer code. Each
 * button of a message box carries its code as a property, so the result depends neither on its
 * caption nor on its role. Both kinds of input box share textBox(), which differs only in masking
 * what is typed. Without a QApplication no widget may be created, so each path checks that first
 * and writes the prompt to stderr instead.
 */
#include "platform/dialogs/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Placement.h"

namespace dialogs {

namespace {

// Written in createMessageBox and read in answerOf: both must use the same name.
const char* kAnswerProperty = "vbAnswer";

QMessageBox::Icon iconFor(int style) {
  switch (iconOf(style)) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt arranges the buttons by role, in the platform's order, so their order on screen can differ
// from that of answersOf().
QMessageBox::ButtonRole roleFor(int answer) {
  switch (answer) {
    case vbOK:
    case vbRetry:
      return QMessageBox::AcceptRole;
    case vbYes:
      return QMessageBox::YesRole;
    case vbNo:
      return QMessageBox::NoRole;
    case vbCancel:
      return QMessageBox::RejectRole;
    case vbAbort:
      return QMessageBox::DestructiveRole;
    default:
      return QMessageBox::ActionRole;
  }
}

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QString effectiveTitle(const QString& title) { return TitleOver(title, OwnerWindow()); }

// The prompt is plain text, whatever it holds (SQL with "<", a path), with the
// original's CR LF line breaks.
QString plainPrompt(const QString& prompt) {
  QString text = prompt;
  // The pairs go first: replacing single CRs before them would turn each CR LF into two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

// Builds the whole box without showing it. The caller must delete it when there is no owner to do
// so.
QMessageBox* QtDialogs::createMessageBox(const QString& prompt, int buttons, const QString& title,
                                         QWidget* owner) {
  auto* box = new QMessageBox(owner);
  box->setIcon(iconFor(buttons));
  box->setWindowTitle(TitleOver(title, owner));
  box->setTextFormat(Qt::PlainText);
  box->setText(plainPrompt(prompt));
  const QList<int> answers = answersOf(buttons);
  const int defaultAnswer = defaultAnswerOf(buttons);
  const int escape = escapeAnswerOf(buttons);
  for (int i = 0; i < answers.size(); ++i) {
    QPushButton* button = box->addButton(buttonText(answers[i]), roleFor(answers[i]));
    button->setProperty(kAnswerProperty, answers[i]);
    if (answers[i] == defaultAnswer) box->setDefaultButton(button);
    if (answers[i] == escape) box->setEscapeButton(button);
  }
  if (escape == 0) box->setEscapeButton(static_cast<QAbstractButton*>(nullptr));
  if (buttons & vbSystemModal) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box->setWindowModality(Qt::ApplicationModal);
  // Placed last, because its size depends on the text and buttons added above.
  PlaceOver(box, owner);
  return box;
}

int QtDialogs::answerOf(QMessageBox* box) {
  QAbstractButton* clicked = box->clickedButton();
  // Answer codes start at 1, so 0 is free to mean that no button was clicked.
  if (!clicked) return 0;
  return clicked->property(kAnswerProperty).toInt();
}

int QtDialogs::msgBox(const QString& prompt, int buttons, const QString& title) {
  const int defaultAnswer = defaultAnswerOf(buttons);
  if (!haveWidgets()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(effectiveTitle(title)), qPrintable(prompt));
    return defaultAnswer;
  }
  QMessageBox* box = createMessageBox(prompt, buttons, title);
  box->exec();
  int answer = answerOf(box);
  // Closed without a button (Qt lets a Yes/No box close as No): the escape answer.
  if (answer == 0) answer = escapeAnswerOf(buttons);
  // A box with no escape answer still has to return a real code: for vbAbortRetryIgnore without a
  // default flag this gives vbAbort (3).
  if (answer == 0) answer = defaultAnswer;
  // Only after the answer is read, since the clicked button belongs to the box.
  delete box;
  return answer;
}

bool QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                         QString* answer) {
  return textBox(prompt, title, defaultText, false, answer);
}

bool QtDialogs::passwordBox(const QString& prompt, const QString& title, QString* answer) {
  return textBox(prompt, title, QString(), true, answer);
}

// Writes answer only when the box is accepted; on cancel, or without widgets, the caller's text
// stays as it was.
bool QtDialogs::textBox(const QString& prompt, const QString& title, const QString& defaultText,
                        bool masked, QString* answer) {
  if (!haveWidgets()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(effectiveTitle(title)), qPrintable(prompt));
    return false;
  }
  QInputDialog dialog(OwnerWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(effectiveTitle(title));
  dialog.setLabelText(plainPrompt(prompt));
  // QInputDialog has no text format of its own, so it is set on its labels; otherwise a prompt
  // with tags could be shown as rich text.
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(defaultText);
  if (masked) dialog.setTextEchoMode(QLineEdit::Password);
  dialog.setOkButtonText(buttonText(vbOK));
  dialog.setCancelButtonText(buttonText(vbCancel));
  // After the texts and captions, which decide the size being centred.
  PlaceOver(&dialog, OwnerWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  *answer = dialog.textValue();
  return true;
}

}  // namespace dialogs
