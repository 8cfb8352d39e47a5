/*
 * Runs numbered steps through the step runners and records which ones were executed. A fault in a
 * step goes to a handler, whose answer decides whether the step is repeated, passed over or the
 * run abandoned. EndOfProgram is different: it must leave both IgnoreErrors and RunStep as an
 * exception, while an ordinary exception only makes IgnoreErrors return false.
 */
#include "platform/vb/StepRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/vb/RuntimeError.h"

namespace {

// Step 2 fails once; the answer decides what runs after it.
struct Case {
  vb::ErrorAnswer answer;
  std::vector<int> ran;
  bool finished;
};

TEST(StepRunner, AnswersDecideWhatRunsAfterAFault) {
  const std::vector<Case> cases = {
      {vb::ErrorAnswer::Retry, {1, 2, 2, 3}, true},
      {vb::ErrorAnswer::Next, {1, 2, 3}, true},
      {vb::ErrorAnswer::Leave, {1, 2}, false},
  };
  for (const Case& c : cases) {
    std::vector<int> ran;
    bool failed = false;
    const bool finished = vb::RunSteps(
        1, 3,
        [&](int& n) {
          ran.push_back(n);
          // The flag makes step 2 fail just once; otherwise Retry would repeat it without end.
          if (n == 2 && !failed) {
            failed = true;
            vb::Raise(13);
          }
        },
        [&](int n) {
          EXPECT_EQ(n, 2);
          EXPECT_EQ(vb::CurrentError().Number, 13);  // the handler sees the fault
          return c.answer;
        });
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(finished, c.finished);
  }
}

TEST(StepRunner, AStepMayJump) {
  std::vector<int> ran;
  vb::RunSteps(
      1, 5,
      [&](int& n) {
        ran.push_back(n);
        // The runner goes on from the number the step leaves, plus one, so 3 leads to step 4.
        if (n == 1) n = 3;
      },
      [](int) { return vb::ErrorAnswer::Leave; });
  EXPECT_EQ(ran, (std::vector<int>{1, 4, 5}));
}

TEST(StepRunner, TheEndOfTheProgramPassesEveryRunner) {
  auto fin = [] { throw vb::EndOfProgram(); };
  EXPECT_THROW(vb::IgnoreErrors(fin), vb::EndOfProgram);
  EXPECT_THROW(vb::RunStep(fin, [](int) { return vb::ErrorAnswer::Next; }), vb::EndOfProgram);
  EXPECT_FALSE(vb::IgnoreErrors([] { throw std::runtime_error("x"); }));
  EXPECT_TRUE(vb::IgnoreErrors([] {}));
}

TEST(StepRunner, BoxAnswers) {
  EXPECT_EQ(vb::AnswerOfBox(4), vb::ErrorAnswer::Retry);
  EXPECT_EQ(vb::AnswerOfBox(5), vb::ErrorAnswer::Next);
  for (int a : {1, 2, 3, 6, 7}) EXPECT_EQ(vb::AnswerOfBox(a), vb::ErrorAnswer::Leave);
}

}  // namespace
