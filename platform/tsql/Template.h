#pragma once
// Templates: a translation whose literals are markers, filled in for each batch with the
// same literal-free key.

#include <QString>

#include <optional>
#include <vector>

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

// Where a template's markers are, found once when the template is made: each batch then
// fills its texts without looking for them again (a save fills some forty in every row).
struct MarkerPlace {
  qsizetype at = 0, end = 0;  // the marker's characters
  int slot = 0;
  char16_t how = 0;
};
struct StatementLayout {
  std::vector<MarkerPlace> sql;
  bool valid = true;                            // false when a marker of the text is cut short
  qsizetype sourceFirst = -1, sourceLast = -1;  // the first and last markers of its source
  std::vector<StatementLayout> body, elseBody;
};
std::vector<StatementLayout> layoutOf(const std::vector<Statement>& templ);

// instantiate, with the layout of the template's statements.
std::optional<TranslationError> instantiate(const std::vector<Statement>& templ,
                                            const std::vector<StatementLayout>& layout,
                                            const BatchTemplate& info, const QString& batch,
                                            const LiteralScan& scan, std::vector<Statement>& out);

}  // namespace tsql::detail
