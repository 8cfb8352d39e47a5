#pragma once
// The tolerant JSON reader of the web-service clients, over a real parser.

#include <QString>
#include <optional>

#include "platform/json/JsonValue.h"

namespace json {

// Deeper nesting than this stops the reading there, as a fault would.
inline constexpr int kMaxDepth = 256;

// The object or list that the text holds. A text that does not begin, after blanks, with
// "{" or "[" gives nothing. A malformed or cut text gives what was read before the fault:
// the open objects and lists keep the members and items completed so far.
std::optional<JsonValue> ParseJson(const QString& text);

}  // namespace json
