/*
 * Tests the scripted boxes, the arithmetic on style flags and the answers given when nobody is
 * there. Most cases call MsgBox and InputBox as the program does, so the hook stack is tested
 * along with the script. Where a failure report is itself the expected result, a plain
 * DialogScript collects the messages in a list; ScriptedDialogs would fail the test. The last test
 * swaps the global reporter and has to put a failing one back for the tests after it.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/ScriptedDialogs.h"

using namespace dialogs;

namespace {

// A script whose failures are collected instead of failing the test.
struct Collecting {
  // Declared before script, so it is destroyed after it: the script's destructor may still add
  // failures here.
  QStringList failures;
  DialogScript script{[this](const QString& m) { failures << m; }};
};

}  // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryBox) {
  ScriptedDialogs boxes;
  boxes.expectMsgBox(vbYes, QStringLiteral("¿Desea grabar"), QStringLiteral("Atención"))
      .expectInputBox(QStringLiteral("12"), QStringLiteral("Cantidad"))
      .expectMsgBox(vbOK);
  EXPECT_EQ(MsgBox(QStringLiteral("¿Desea grabar el comprobante?"), vbYesNo + vbQuestion,
                   QStringLiteral("Atención")),
            vbYes);
  // The script answers "12" and ignores the default "1", which is only recorded, as checked below.
  EXPECT_EQ(InputBox(QStringLiteral("Cantidad a recibir"), QString(), QStringLiteral("1")),
            QStringLiteral("12"));
  EXPECT_EQ(MsgBox(QStringLiteral("Grabado")), vbOK);
  EXPECT_EQ(boxes.pending(), 0);
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(boxes.shown()[0].buttons, vbYesNo + vbQuestion);
  EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Atención"));
  EXPECT_EQ(boxes.shown()[1].kind, ShownBox::Input);
  EXPECT_EQ(boxes.shown()[1].defaultText, QStringLiteral("1"));
  EXPECT_EQ(boxes.shown()[2].prompt, QStringLiteral("Grabado"));
}

TEST(ScriptedDialogs, CancelledInputBoxGivesEmptyText) {
  ScriptedDialogs boxes;
  boxes.expectInputBox(std::nullopt);
  // The default "L1" must not come back: cancelling is not the same as accepting the default.
  EXPECT_EQ(InputBox(QStringLiteral("Lote"), QString(), QStringLiteral("L1")), QString());
}

// Each case shows one box that breaks the script in one way. A box of the expected kind still gets
// the scripted answer after the report, even vbRetry on a Yes/No box; one that was not expected
// gets vbCancel.
TEST(ScriptedDialogs, ReportsWhatTheTestDidNotExpect) {
  const struct {
    const char* what;
    std::function<void(DialogScript&)> expect;
    std::function<int()> show;
    int answer;
    const char* failure;
  } cases[] = {
      {"no expectation", [](DialogScript&) {},
       [] { return MsgBox(QStringLiteral("¿Anular?"), vbYesNo); }, vbCancel,
       "Unexpected message box \"¿Anular?\""},
      {"other prompt", [](DialogScript& s) { s.expectMsgBox(vbOK, QStringLiteral("Grabado")); },
       [] { return MsgBox(QStringLiteral("Error")); }, vbOK, "does not contain \"Grabado\""},
      {"other title",
       [](DialogScript& s) { s.expectMsgBox(vbOK, QString(), QStringLiteral("Aviso")); },
       [] { return MsgBox(QStringLiteral("x"), vbOKOnly, QStringLiteral("Error")); }, vbOK,
       "expected with title \"Aviso\""},
      {"answer the box lacks", [](DialogScript& s) { s.expectMsgBox(vbRetry); },
       [] { return MsgBox(QStringLiteral("x"), vbYesNo); }, vbRetry, "cannot answer 4"},
      {"input box for a message box",
       [](DialogScript& s) { s.expectInputBox(QStringLiteral("a")); },
       [] { return MsgBox(QStringLiteral("x"), vbOKCancel); }, vbCancel, "Unexpected message box"},
  };
  for (const auto& c : cases) {
    Collecting collect;
    c.expect(collect.script);
    EXPECT_EQ(c.show(), c.answer) << c.what;
    // In the last case the input expectation is still queued, so this adds a second failure. The
    // check below reads the first, which came from the box itself.
    collect.script.verify();
    // An assertion, because first() needs a list that is not empty.
    ASSERT_FALSE(collect.failures.isEmpty()) << c.what;
    EXPECT_TRUE(collect.failures.first().contains(QString::fromUtf8(c.failure)))
        << c.what << ": " << collect.failures.first().toStdString();
  }
}

TEST(ScriptedDialogs, LeftoverExpectationsFailAtTheEnd) {
  // Outside the block, since the script reports from its destructor, at the closing brace.
  QStringList failures;
  {
    DialogScript script([&](const QString& m) { failures << m; });
    script.expectMsgBox(vbYes, QStringLiteral("¿Recuperar"));
  }
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("never shown")));
  EXPECT_TRUE(failures[0].contains(QStringLiteral("¿Recuperar")));
}

// The inner script answers while it lives and leaves the outer queue untouched; once it is gone,
// the outer expectation is still there to be used.
TEST(ScriptedDialogs, NestedScriptsHideAndRestore) {
  ScriptedDialogs outer;
  outer.expectMsgBox(vbNo);
  {
    ScriptedDialogs inner;
    inner.expectMsgBox(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("interior"), vbYesNo), vbYes);
  }
  EXPECT_EQ(MsgBox(QStringLiteral("exterior"), vbYesNo), vbNo);
}

TEST(MsgBoxFlags, ButtonsAnswersAndDefaults) {
  const struct {
    int style;
    QList<int> answers;
    int escape;
    int defaultButton;
  } cases[] = {
      {vbOKOnly, {vbOK}, vbOK, 1},
      {vbOKCancel + vbDefaultButton2, {vbOK, vbCancel}, vbCancel, 2},
      {vbAbortRetryIgnore + vbCritical + vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, 0, 3},
      {vbYesNoCancel + vbExclamation, {vbYes, vbNo, vbCancel}, vbCancel, 1},
      {vbYesNo + vbQuestion + vbSystemModal, {vbYes, vbNo}, 0, 1},
      {vbRetryCancel + vbInformation, {vbRetry, vbCancel}, vbCancel, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answersOf(c.style), c.answers) << c.style;
    EXPECT_EQ(escapeAnswerOf(c.style), c.escape) << c.style;
    EXPECT_EQ(defaultButtonOf(c.style), c.defaultButton) << c.style;
  }
  // The sum is 4 + 32 + 256 = 292, and 292 & 0x70 leaves 32.
  EXPECT_EQ(iconOf(vbYesNo + vbQuestion + vbDefaultButton2), vbQuestion);
  EXPECT_EQ(defaultAnswerOf(vbYesNo + vbDefaultButton2), vbNo);
  // Button 3 is asked of a box with one button, so the default falls back to OK.
  EXPECT_EQ(defaultAnswerOf(vbOKOnly + vbDefaultButton3), vbOK);
  EXPECT_EQ(defaultAnswerOf(vbYesNoCancel + vbDefaultButton4), vbCancel);
  const QStringList texts = {"Aceptar", "Cancelar", "Anular", "Reintentar", "Omitir", "Sí", "No"};
  // Relies on the codes running from 1 to 7 without gaps: code 1 is texts[0].
  for (int answer = vbOK; answer <= vbNo; ++answer)
    EXPECT_EQ(buttonText(answer), texts[answer - 1]);
}

TEST(UnattendedBoxes, NeverWaitAndAnswerTheSafestButton) {
  // Stops here otherwise, as the boxes below would open on the screen and wait.
  ASSERT_TRUE(unattended());  // the tests run offscreen
  QStringList reported;
  // Replaces the reporter that ScriptedDialogs.h installs at start-up, which would count each of
  // these boxes as a failure.
  setUnattendedReporter([&](const QString& m) { reported << m; });
  const struct {
    int style;
    int answer;
  } cases[] = {
      {vbYesNo + vbQuestion, vbNo},
      {vbYesNoCancel, vbCancel},
      {vbAbortRetryIgnore + vbCritical, vbAbort},
      {vbOKOnly, vbOK},
      {vbRetryCancel, vbCancel},
  };
  // No script is installed, so these reach the fallback hook.
  for (const auto& c : cases) EXPECT_EQ(MsgBox(QStringLiteral("¿Anular?"), c.style), c.answer);
  EXPECT_EQ(InputBox(QStringLiteral("Lote"), QString(), QStringLiteral("L1")), QString());
  // The reporter above refers to a local list, so it must be replaced before this test returns.
  setUnattendedReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  // Five message boxes and one input box, each reported once.
  ASSERT_EQ(reported.size(), 6);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("¿Anular?")));
}
