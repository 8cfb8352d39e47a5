#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// What a Variant holds, as the runtime's conversions see it.
enum class VariantKind { Null, Boolean, Integer, Double, Currency, Date, String, Other };

VariantKind kindOf(const QVariant& value);
// A QDateTime of a Date held as QDateTime, QDate or QTime.
QDateTime dateOf(const QVariant& value);
// CStr of a date.
QString dateText(const QDateTime& value);
bool textToDate(const QString& text, QDateTime* out);
// A date through a Format date pattern.
QString formatDate(const QDateTime& value, const QString& pattern);

}  // namespace vb
