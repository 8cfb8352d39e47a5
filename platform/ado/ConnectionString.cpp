#include "platform/ado/ConnectionString.h"

namespace ado {

ConnectionString::ConnectionString(const QString& text) {
  // A value may be quoted with " or ' so that it can hold ';' (a password, for one).
  int i = 0;
  const int n = int(text.size());
  while (i < n) {
    const int eq = text.indexOf(QLatin1Char('='), i);
    const int semi = text.indexOf(QLatin1Char(';'), i);
    if (eq < 0) break;
    if (semi >= 0 && semi < eq) {  // a piece without "=": skip it
      i = semi + 1;
      continue;
    }
    const QString key = text.mid(i, eq - i).trimmed();
    int j = eq + 1;
    while (j < n && text[j].isSpace()) ++j;
    QString value;
    if (j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
      const QChar quote = text[j];
      int close = text.indexOf(quote, j + 1);
      if (close < 0) close = n;
      value = text.mid(j + 1, close - j - 1);
      const int next = text.indexOf(QLatin1Char(';'), close);
      i = next < 0 ? n : next + 1;
    } else {
      const int end = text.indexOf(QLatin1Char(';'), j);
      value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
      i = end < 0 ? n : end + 1;
    }
    if (!key.isEmpty()) pairs_.emplace_back(key, value);
  }
}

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

bool isSqliteConnection(const QString& connectionString) {
  const QString server = ConnectionString(connectionString).value({"Server", "Data Source"});
  return server.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
}

}  // namespace ado
