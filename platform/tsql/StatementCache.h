#pragma once
// Prepared statements kept per connection: a statement made from a template runs as one
// prepared statement, its literals bound, instead of being prepared again for each set of
// values (a voucher saves a thousand rows through the same INSERT; every line checks a
// balance through the same SELECT).

#include <QHash>
#include <QString>

#include <vector>

#include "platform/tsql/BatchCache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tsql {

class StatementCache {
 public:
  explicit StatementCache(sqlite3* db) : db_(db) {}
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // Finalizes every statement (the schema changed, or the cache is full).
  void clear();

  // The template's statement prepared with the literals of origin bound, or nullptr when it
  // cannot stand for literalSql, the text with its literals written in (the caller prepares
  // that text): it must give the same columns, and with names the same column names.
  // Give it back with release().
  sqlite3_stmt* bound(const Origin& origin, const QString& literalSql, bool names);
  void release(sqlite3_stmt* st);

  struct Param {
    int slot = 0;
    char16_t how = 0;
  };
  struct Entry {
    sqlite3_stmt* stmt = nullptr;  // nullptr: the statement is run from its text
    std::vector<Param> params;     // ?1, ?2 ... in order
  };
  // The template's entry, prepared now when it is new (as bound() would), valid while
  // generation() stays the same.
  const Entry& entry(const QString& templ, const QString& literalSql, bool names);
  unsigned generation() const { return generation_; }

  // Binds one literal as bound() does: a number as written, or a text literal's value (its
  // quotes taken off) as text or, for how kAsDate, as a stored date. False when it cannot
  // stand as a parameter.
  bool bindNumber(sqlite3_stmt* st, int index, QStringView text);
  bool bindText(sqlite3_stmt* st, int index, char16_t how, const QString& value);
  // The same for a value bound until release(): its UTF-8 is kept here instead of copied.
  bool bindKeptText(sqlite3_stmt* st, int index, char16_t how, const QString& value);

 private:
  Entry prepare(const QString& templ, const QString& literalSql, bool names);
  bool sameColumns(sqlite3_stmt* st, const QString& literalSql, bool names);
  bool bind(const Entry& e, const Origin& origin);

  static constexpr int kMaxStatements = 256;  // prepared statements
  static constexpr int kMaxEntries = 4096;    // templates' entries, a statement at each place

  sqlite3* db_;
  sqlite3_stmt* toReal_ = nullptr;  // SQLite's own reading of a decimal literal
  QHash<QString, Entry> entries_;   // by the template's SQL text
  // The prepared statements by their SQL text, which entries share; finalized in clear().
  QHash<QString, sqlite3_stmt*> prepared_;
  unsigned generation_ = 0;  // moves each time the statements are finalized
  // UTF-8 of the texts bound with bindKeptText, until release(): blocks that never move.
  std::vector<std::vector<char>> kept_;
  size_t keptUsed_ = 0;  // in the last block
  char* keep(size_t size);
};

}  // namespace tsql
