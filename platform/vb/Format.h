#pragma once
#include <QString>
#include <QVariant>

#include "platform/vb/Currency.h"

namespace vb {

// The Format function. Numbers (or numeric text): "0", "0.00", "#,##0.00", "00000000",
// "###,###,###,###0.00", with up to 4 ";" sections (positive;negative;zero;Null),
// "%", literal text in quotes or after "\"; the named "General Number", "Fixed",
// "Standard", "Currency", "Percent", "Scientific", "Yes/No", "True/False", "On/Off".
// Numbers round half away from zero, "." and "," stand for the regional separators.
// Dates: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss (m after h is minutes),
// AM/PM, "/" and ":" the regional separators, and "General Date", "Short Date",
// "Long Date", "Medium Date", "Short Time", "Medium Time", "Long Time".
// Text: "@" and "&" placeholders ("@@@@" right-aligns in 4), "!" left to right, "<" ">".
// An empty pattern gives CStr. Null gives an empty text (or the 4th section).
QString Format(const QVariant& value, const QString& pattern = QString());

// Format(value, "0.00") with that many decimals (no separator for none), worked on the scaled
// integer: half away from zero, regional decimal separator, no grouping, no sign on a zero.
QString FormatFixed(Currency value, int decimals);

}  // namespace vb
