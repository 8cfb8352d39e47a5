#pragma once
#include <QList>
#include <QString>

namespace dialogs {

// Buttons, icons, default button and modality, added together as in the original.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbDefaultButton4 = 768,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
};

// Answers.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// A message box; returns the answer code. An empty title shows the application's title.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
// An input box; the text typed, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// The same for an access key: what is typed is not shown.
QString InputBoxClave(const QString& prompt, const QString& title = QString());

// The title boxes get when none is given (App.Title); the application name by default.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Helpers on the flags.
int buttonsOf(int style);        // style & 7
int iconOf(int style);           // style & 0x70
int defaultButtonOf(int style);  // 1..4
// The answers a box of these buttons can give, in the order of its buttons.
QList<int> answersOf(int style);
// The answer of the default button; a default past the last button falls on the last.
int defaultAnswerOf(int style);
// The answer when the box is closed without a choice (Escape / the window's close):
// Cancel where there is one, OK for vbOKOnly; 0 when the box cannot be closed so
// (vbAbortRetryIgnore, vbYesNo).
int escapeAnswerOf(int style);
// The answer a box gets when nobody can answer it: Cancel, else No, else Abort, else OK,
// so that nothing is confirmed on anyone's behalf.
int unattendedAnswerOf(int style);
// Spanish caption of an answer's button ("Aceptar", "Sí" ...).
QString buttonText(int answer);

}  // namespace dialogs
