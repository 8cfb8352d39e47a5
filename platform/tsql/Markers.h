#pragma once
// Statements written with "?" markers for their values. Each value is held as the literal it
// would be written as, so that a statement run with its values bound does exactly what the
// text with the literals written in would do; the text itself is written only when needed.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tsql {

struct MarkerValue {
  enum class Kind : char {
    Null = 'N',      // NULL
    Text = 't',      // '...': text holds the value itself, apostrophes not doubled
    National = 'n',  // N'...'
    Integer = 'i',   // digits, after a minus when negative
    Decimal = 'd',   // digits, a point and digits, after a minus when negative
    Other = 'o',     // any other literal, written as text holds it
  };
  Kind kind = Kind::Null;
  bool negative = false;
  QString text;

  // Reads a literal as written (NULL, '..', N'..', numbers, anything else as Other).
  static MarkerValue fromLiteral(const QString& literal);
  QString literal() const;
};

// Where the "?" markers stand: outside quotes, brackets and comments.
std::vector<qsizetype> markerPositions(const QString& text);

// The text with each marker replaced by the next value's literal; nullopt when there are
// fewer values than markers. ranges, when given, gets where each literal was written.
struct Range {
  qsizetype from = 0, to = 0;
};
std::optional<QString> writeMarkers(const QString& text, const std::vector<qsizetype>& positions,
                                    const std::vector<MarkerValue>& values,
                                    std::vector<Range>* ranges = nullptr);
// The same with the values given as literal texts.
std::optional<QString> writeMarkers(const QString& text, const std::vector<qsizetype>& positions,
                                    const QStringList& literals);

}  // namespace tsql
