#pragma once
// Connection strings as OLE DB reads them: "key=value;" pairs, keys trimmed and compared
// ignoring case ("Database =demo" is the key Database).

#include <QString>

#include <utility>
#include <vector>

namespace ado {

class ConnectionString {
 public:
  explicit ConnectionString(const QString& text);
  // The value of the first key among names that is present (trimmed), else empty.
  QString value(std::initializer_list<const char*> names) const;
  bool has(const char* name) const;
  const std::vector<std::pair<QString, QString>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<QString, QString>> pairs_;
};

// The writer that goes with the reader above: a value holding ";", "=", a quote or a brace,
// or with blanks at either end, is written between double quotes (a quote inside doubled),
// so that ConnectionString gives it back exactly and it never ends or opens a key.
QString connectionValue(const QString& value);
// "key=value;" with the value written as connectionValue does.
QString connectionPair(const QString& key, const QString& value);

// True when the string selects the embedded engine (Server or Data Source is "sqlite").
bool isSqliteConnection(const QString& connectionString);

}  // namespace ado
