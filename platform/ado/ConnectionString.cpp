/*
 * Looks up keys in a connection string split once on construction, and writes values in a form
 * that splitting can read back.
 */
#include "platform/ado/ConnectionString.h"

#include "platform/ado/OdbcConnectionString.h"

namespace ado {

ConnectionString::ConnectionString(const QString& text) : pairs_(splitConnectionString(text)) {}

// The order of names decides, not the order in the string: for {"Server", "Data Source"}, "Data
// Source=a;Server=b" gives b. Of a repeated key the first wins, and a key present with an empty
// value ends the search.
QString ConnectionString::value(std::initializer_list<const char*> names) const {
  for (const char* name : names)
    for (const auto& [key, value] : pairs_)
      if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
  return QString();
}

bool ConnectionString::has(const char* name) const {
  for (const auto& pair : pairs_)
    if (pair.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString connectionValue(const QString& value) {
  static const QString special = QStringLiteral(";=\"'{}");
  // The empty check must come first, as front() and back() need a character.
  bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
  for (qsizetype i = 0; !quote && i < value.size(); ++i) quote = special.contains(value.at(i));
  if (!quote) return value;
  // a"b is written as "a""b".
  return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

QString connectionPair(const QString& key, const QString& value) {
  return key + QLatin1Char('=') + connectionValue(value) + QLatin1Char(';');
}

bool isSqliteConnection(const QString& connectionString) {
  const QString server = ConnectionString(connectionString).value({"Server", "Data Source"});
  return server.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
}

}  // namespace ado
