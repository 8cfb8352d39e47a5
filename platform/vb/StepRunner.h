#pragma once
// The one way a procedure answers its own run-time faults. A procedure is a sequence of
// numbered steps; when a step fails, its handler answers as the error box does: repeat the
// step, go on with the next one, or leave. The end of the program passes through every
// runner untouched.

#include <exception>
#include <utility>

namespace vb {

// Thrown by the program's end (the "Cerrar Sistema" answer, a failed start-up): no handler
// of any layer keeps it.
struct EndOfProgram {};

enum class ErrorAnswer { Retry, Next, Leave };

// The answer of a message box: 4 (Retry) repeats, 5 (Ignore) goes on, anything else leaves.
constexpr ErrorAnswer AnswerOfBox(int boxAnswer) {
  return boxAnswer == 4   ? ErrorAnswer::Retry
         : boxAnswer == 5 ? ErrorAnswer::Next
                          : ErrorAnswer::Leave;
}

// Runs steps first..last: step(n) does step n and may set n to jump (the next step run is
// n + 1 afterwards). On a fault, onError(n) is called inside the catch block (so it may
// rethrow or read the current exception) and its answer decides. Returns true when the
// last step was passed, false when the handler left.
template <class Step, class OnError>
bool RunSteps(int first, int last, Step&& step, OnError&& onError) {
  int n = first;
  while (n <= last) {
    try {
      step(n);
      ++n;
    } catch (const EndOfProgram&) {
      throw;
    } catch (...) {
      switch (onError(n)) {
        case ErrorAnswer::Retry:
          break;
        case ErrorAnswer::Next:
          ++n;
          break;
        case ErrorAnswer::Leave:
          return false;
      }
    }
  }
  return true;
}

// One step with its own answer: Retry runs it again; Next and Leave both end it. True when
// the step ran to its end.
template <class Body, class OnError>
bool RunStep(Body&& body, OnError&& onError) {
  bool done = false;
  RunSteps(
      1, 1, [&](int&) { body(), done = true; }, std::forward<OnError>(onError));
  return done;
}

// A step whose faults are ignored (the next step runs all the same). True when it ran to
// its end.
template <class Body>
bool IgnoreErrors(Body&& body) {
  return RunStep(std::forward<Body>(body), [](int) { return ErrorAnswer::Leave; });
}

}  // namespace vb
