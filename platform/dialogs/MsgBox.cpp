/*
 * Gives the program its box functions and the arithmetic on their style flags. The box functions
 * only forward to currentHook(), so the same call can reach the screen or a test script. A style
 * is a sum of independent bit fields: the helpers cut out one field each, and answersOf() turns
 * the button field into the list that the default, escape and unattended answers are chosen from.
 */
#include "platform/dialogs/MsgBox.h"

#include <QCoreApplication>

#include "platform/dialogs/DialogHook.h"

namespace dialogs {

namespace {

QString& titleStore() {
  static QString title;
  return title;
}

}  // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  return currentHook().msgBox(prompt, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  QString answer;
  // Whatever the hook left in answer is dropped on cancel, the default text included.
  if (!currentHook().inputBox(prompt, title, defaultText, &answer)) return QString();
  return answer;
}

QString InputBoxClave(const QString& prompt, const QString& title) {
  QString answer;
  if (!currentHook().passwordBox(prompt, title, &answer)) return QString();
  return answer;
}

void setApplicationTitle(const QString& title) { titleStore() = title; }

QString applicationTitle() {
  if (!titleStore().isEmpty()) return titleStore();
  return QCoreApplication::applicationName();
}

int buttonsOf(int style) { return style & 7; }
int iconOf(int style) { return style & 0x70; }
// Bits 8 and 9 hold the button, counted from 0: 256 >> 8 is 1, so button 2.
int defaultButtonOf(int style) { return ((style >> 8) & 3) + 1; }

QList<int> answersOf(int style) {
  switch (buttonsOf(style)) {
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    // Also takes the values 6 and 7, which the mask lets through, so the list is never empty.
    default:
      return {vbOK};
  }
}

int defaultAnswerOf(int style) {
  const QList<int> answers = answersOf(style);
  // vbYesNoCancel + vbDefaultButton4 asks for button 4 of 3: qMin gives 3, index 2, vbCancel.
  return answers[qMin(defaultButtonOf(style), int(answers.size())) - 1];
}

int escapeAnswerOf(int style) {
  const QList<int> answers = answersOf(style);
  if (answers.contains(vbCancel)) return vbCancel;
  if (answers.size() == 1) return vbOK;
  return 0;
}

int unattendedAnswerOf(int style) {
  const QList<int> answers = answersOf(style);
  for (int safest : {int(vbCancel), int(vbNo), int(vbAbort)})
    if (answers.contains(safest)) return safest;
  return vbOK;
}

QString buttonText(int answer) {
  switch (answer) {
    case vbOK:
      return QStringLiteral("Aceptar");
    case vbCancel:
      return QStringLiteral("Cancelar");
    case vbAbort:
      return QStringLiteral("Anular");
    case vbRetry:
      return QStringLiteral("Reintentar");
    case vbIgnore:
      return QStringLiteral("Omitir");
    case vbYes:
      return QStringLiteral("Sí");
    case vbNo:
      return QStringLiteral("No");
    default:
      return QString();
  }
}

}  // namespace dialogs
