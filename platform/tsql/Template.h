#pragma once
// Templates: a translation whose literals are markers, filled in for each batch with the
// same literal-free key.

#include <QString>

#include "platform/tsql/Translator.h"

namespace tsql::detail {

// Marker of a literal in a template: kMark, the slot number, then how to put it back.
constexpr char16_t kMark = 0xE000, kAsWritten = 0xE001, kAsDate = 0xE002, kAsSource = 0xE003;

void appendMarker(QString& out, int slot, char16_t how);

// storedDateFromLiteral of a literal's value. A voucher's rows all carry the same date: the
// last one read is kept (the reading depends on nothing but the text).
QString storedDateOf(QStringView value);

// The same words whether the literal is read now or put into a template later.
QString notADate(const QString& text, const QString& where);

}  // namespace tsql::detail
