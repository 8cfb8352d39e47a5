#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

namespace vb {

enum class DateOrder { DMY, MDY, YMD };

// The regional settings every regional conversion reads (CStr, CDbl of text,
// IsNumeric, Format's "." and "," placeholders, CDate, short and long dates).
struct Regional {
  QChar decimalSeparator = QLatin1Char(',');
  QChar groupingSeparator = QLatin1Char('.');
  DateOrder dateOrder = DateOrder::DMY;
  QChar dateSeparator = QLatin1Char('/');
  QChar timeSeparator = QLatin1Char(':');
  // Format patterns of the named formats "Short Date", "Long Date" and "Long Time".
  QString shortDatePattern = QStringLiteral("dd/mm/yyyy");
  QString longDatePattern = QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy");
  QString longTimePattern = QStringLiteral("hh:nn:ss");
  QString currencySymbol = QStringLiteral("$");
  // Spanish: "$ 1.234,56"; the symbol goes before the amount and a blank.
  bool currencySymbolFirst = true;
  QString trueText = QStringLiteral("Verdadero");
  QString falseText = QStringLiteral("Falso");
  QStringList monthNames;    // 12 names, "enero" first
  QStringList dayNames;      // 7 names, "domingo" first
  QStringList monthAbbrevs;  // "ene" ...
  QStringList dayAbbrevs;    // "dom" ...

  // Spanish (comma decimal, point grouping, dd/mm/yyyy). The default.
  static Regional spanish();
  // Spanish names and dates with a point as decimal separator and a comma as grouping.
  static Regional spanishWithPoint();

  // The process-wide settings.
  static const Regional& current();
  static void setCurrent(const Regional& settings);
};

// Replaces the process-wide settings for a scope (tests), restoring them after.
class ScopedRegional {
 public:
  explicit ScopedRegional(const Regional& settings);
  ~ScopedRegional();
  ScopedRegional(const ScopedRegional&) = delete;
  ScopedRegional& operator=(const ScopedRegional&) = delete;

 private:
  Regional previous_;
};

}  // namespace vb
