#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/vb/Currency.h"

namespace vb {

// A Variant is a QVariant; a null or invalid QVariant is Null. A QDateTime is a Date;
// a time alone is a QDateTime on 30/12/1899 (the Date zero).

// Val: the leading number of a text. Blanks, tabs and line feeds are skipped anywhere,
// the point is always the decimal separator, "&H" and "&O" prefixes are hexadecimal
// and octal, "1E3" is exponent; no number gives 0. Null raises 94.
double Val(const QVariant& value);

// Integer (16 bits): banker's rounding, 6 on overflow, 13 on text that is no number,
// 94 on Null. Text is read under the regional settings.
qint16 CInt(const QVariant& value);
// Long (32 bits), same rules.
qint32 CLng(const QVariant& value);
double CDbl(const QVariant& value);
float CSng(const QVariant& value);
// CCur is declared in Currency.h.
// Numbers: non-zero is True. Text: "True"/"False", the regional texts, or a number.
bool CBool(const QVariant& value);
// Regional text of a value: doubles with up to 15 significant digits, dates in the
// short date (plus the long time when they carry one). Null raises 94.
QString CStr(const QVariant& value);
// Text dates under the regional date order ("25/12/2024", "25/12/2024 10:30",
// "2024-12-25", "10:30"), numbers as days since 30/12/1899. 13 when it is no date.
QDateTime CDate(const QVariant& value);

bool IsNumeric(const QVariant& value);
bool IsDate(const QVariant& value);
bool IsNull(const QVariant& value);

// Days since 30/12/1899 with the time as fraction (CDbl of a Date) and back.
double toOADate(const QDateTime& value);
QDateTime fromOADate(double days);

// The number a variant holds, for arithmetic on Variants (Currency as double,
// dates as days, numeric text regional); 13 otherwise, 94 on Null.
double toNumber(const QVariant& value);

// The Date zero, 30/12/1899 00:00:00, which a time alone is kept on.
QDate zeroDate();

}  // namespace vb
