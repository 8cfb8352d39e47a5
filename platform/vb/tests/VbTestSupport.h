#pragma once
#include <QString>
#include <functional>
#include <ostream>

#include "platform/vb/RuntimeError.h"

// The error number a call raises, 0 when it raises none.
inline long errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const vb::RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
