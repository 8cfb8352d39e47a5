#pragma once
// Input values of a text's "?" markers as the embedded engine binds them, shared by Command
// and by Connection::ExecuteValues.

#include <QVariant>

#include <optional>

#include "platform/tsql/Markers.h"

namespace ado {

// The type an input parameter created without one takes from its value.
int typeOfValue(const QVariant& value);

// An input value of the given type as the embedded engine's literal of it; nullopt when it
// has none (the text path then tells why).
std::optional<tsql::MarkerValue> markerValueOf(const QVariant& value, int type);
// The same into out, whose text keeps its buffer where it can; false for none.
bool markerValueOf(const QVariant& value, int type, tsql::MarkerValue& out);

}  // namespace ado
