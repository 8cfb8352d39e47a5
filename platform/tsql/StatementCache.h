#pragma once
// Prepared statements kept per connection: a statement made from a template runs as one
// prepared statement, its literals bound, instead of being prepared again for each set of
// values (a voucher saves a thousand rows through the same INSERT; every line checks a
// balance through the same SELECT).

#include <QHash>
#include <QString>

#include <cstring>
#include <memory>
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

  // Values a statement keeps bound across its runs: run again with a slot's value the same,
  // the slot is not bound again (a voucher's rows repeat its user, number and texts in every
  // row of a batch). Taken for a run of st whose every slot is bound through it; a slot is
  // held from one release() to the next run. Any other binding of st lets them go.
  struct HeldSlot {
    QString value;           // the characters bound, shared with the caller's
    std::vector<char> utf8;  // a text's UTF-8, which SQLite reads in place
    char16_t how = 0;
    char kind = 0;  // 0: nothing held; 't' text, 'i' number
    bool negative = false;
  };
  struct Held {
    std::vector<HeldSlot> bound;  // by index - 1
    std::vector<int> loose;       // indexes bound for one run only, made Null at release()
  };
  Held& held(sqlite3_stmt* st);
  // True when the slot already holds this value, bound as told (kind 't' or 'i').
  static bool holds(const Held& h, int index, char kind, char16_t how, bool negative,
                    const QString& value);
  // Binds a text as bindKeptText does, or a number as bindNumber does, and holds it.
  bool bindHeldText(sqlite3_stmt* st, Held& h, int index, char16_t how, const QString& value);
  bool bindHeldNumber(sqlite3_stmt* st, Held& h, int index, bool negative, const QString& value);
  // The statement's held values go: its slots are cleared at once (none may point into them),
  // and at its next release().
  void forgetHeld(sqlite3_stmt* st);

 private:
  Entry prepare(const QString& templ, const QString& literalSql, bool names);
  bool sameColumns(sqlite3_stmt* st, const QString& literalSql, bool names);
  bool bind(const Entry& e, const Origin& origin);
  // A date literal's value (no doubled apostrophe in it) bound as its stored date, as
  // bindText binds it, its UTF-8 kept until release().
  bool bindDate(sqlite3_stmt* st, int index, QStringView value);

  static constexpr int kMaxStatements = 256;  // prepared statements
  static constexpr int kMaxEntries = 4096;    // templates' entries, a statement at each place

  sqlite3* db_;
  sqlite3_stmt* toReal_ = nullptr;  // SQLite's own reading of a decimal literal
  // By the template's SQL text; an entry stays where it is until it goes.
  QHash<QString, std::shared_ptr<Entry>> entries_;
  // The entries by the characters of the texts they were found for, which are held: while a
  // text is held its characters are that text's alone.
  struct Seen {
    QString text;
    const Entry* entry = nullptr;
  };
  QHash<const QChar*, Seen> byText_;
  static constexpr int kMaxByText = 512;
  void forgetEntries() {
    byText_.clear();
    entries_.clear();
  }
  // The prepared statements by their SQL text, which entries share; finalized in clear().
  QHash<QString, sqlite3_stmt*> prepared_;
  unsigned generation_ = 0;  // moves each time the statements are finalized
  // UTF-8 of the texts bound with bindKeptText, until release(): blocks that never move.
  std::vector<std::vector<char>> kept_;
  QHash<sqlite3_stmt*, Held> held_;  // finalized statements' go in clear()
  size_t keptUsed_ = 0;              // in the last block
  char* keep(size_t size);
  static void hold(Held& h, int index, char kind, char16_t how, bool negative,
                   const QString& value);
  // Past this many characters a text is bound for its run only: a statement kept idle does not
  // hold it alive.
  static constexpr qsizetype kHeldChars = 4096;
};

// Inline: it runs for every slot of every row a batch binds.
inline bool StatementCache::holds(const Held& h, int index, char kind, char16_t how, bool negative,
                                  const QString& value) {
  if (index < 1 || size_t(index) > h.bound.size()) return false;
  const HeldSlot& s = h.bound[size_t(index) - 1];
  if (s.kind != kind || s.how != how || s.negative != negative) return false;
  // The held characters are shared or its own: the same characters are the same value.
  if (s.value.size() != value.size()) return false;
  return s.value.constData() == value.constData() ||
         std::memcmp(s.value.constData(), value.constData(), size_t(value.size()) * 2) == 0;
}

}  // namespace tsql
