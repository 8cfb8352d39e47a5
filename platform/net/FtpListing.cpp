/*
 * Parses an FTP machine listing into FtpEntry values and tests names against a wildcard filter. A
 * line is cut at its first space, with "key=value" facts on the left and the name on the right.
 * The two functions are independent: the parser returns entries unfiltered.
 */
#include "platform/net/FtpListing.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace net {

namespace {

// Only the first 14 characters count, so "20240131120000.500" loses its fraction. The digits are
// UTC: the zone is set before the conversion to local time.
QDateTime parseModify(const QString& text) {
  QDateTime t = QDateTime::fromString(text.left(14), QStringLiteral("yyyyMMddHHmmss"));
  if (!t.isValid()) return QDateTime();
  t.setTimeZone(QTimeZone::utc());
  return t.toLocalTime();
}

}  // namespace

QList<FtpEntry> ParseMachineListing(const QByteArray& listing) {
  QList<FtpEntry> entries;
  for (QByteArray line : listing.split('\n')) {
    while (line.endsWith('\r')) line.chop(1);
    const qsizetype space = line.indexOf(' ');
    if (space <= 0) continue;
    FtpEntry e;
    // Later spaces belong to the name.
    e.name = QString::fromUtf8(line.mid(space + 1));
    QString type;
    for (const QByteArray& fact : line.left(space).split(';')) {
      const qsizetype eq = fact.indexOf('=');
      if (eq <= 0) continue;
      const QString key = QString::fromLatin1(fact.left(eq)).toLower();
      const QString value = QString::fromUtf8(fact.mid(eq + 1));
      if (key == QLatin1String("type")) type = value.toLower();
      if (key == QLatin1String("size")) e.size = value.toLongLong();
      if (key == QLatin1String("modify")) e.modified = parseModify(value);
      // Without a perm fact the entry stays writable.
      if (key == QLatin1String("perm"))
        e.readOnly = !value.contains(QLatin1Char('w')) && !value.contains(QLatin1Char('c'));
    }
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || e.name.isEmpty())
      continue;
    e.isDirectory = type == QLatin1String("dir");
    entries.append(e);
  }
  return entries;
}

bool MatchesNameFilter(const QString& name, const QString& filter) {
  const QString f = filter.trimmed();
  if (f.isEmpty() || f == QLatin1String("*") || f == QLatin1String("*.*")) return true;
  // The pattern is anchored: "*.txt" does not match "a.txt.bak".
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(f),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(name).hasMatch();
}

}  // namespace net
