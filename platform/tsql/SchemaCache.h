#pragma once
// The declared columns of the tables and views one connection has met, kept until SQLite's
// schema version moves (DDL here or on another connection to the file). The version is read
// only when the file's data version moved: any commit moves it, this connection's own and
// another's (met when this connection next opens a read), and reading it costs no statement.

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>

#include "platform/tsql/Session.h"
#include "platform/tsql/Translator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tsql {

// While one lives (a save, a load, an import), each connection reads the schema version once,
// at its first statement, not before every statement: another station's DDL is met by the
// next pass, the connection's own DDL at once (it forgets the cache). Holds nest.
class SchemaCheckHold {
 public:
  SchemaCheckHold();
  ~SchemaCheckHold();
  SchemaCheckHold(const SchemaCheckHold&) = delete;
  SchemaCheckHold& operator=(const SchemaCheckHold&) = delete;
};

class SchemaCache {
 public:
  explicit SchemaCache(sqlite3* db) : db_(db) {}
  ~SchemaCache();
  SchemaCache(const SchemaCache&) = delete;
  SchemaCache& operator=(const SchemaCache&) = delete;

  // True (and everything forgotten) when the schema changed since the last check. now: read
  // the version even when a hold already saw it.
  bool changed(bool now = false);
  void forget();

  // Outside a hold and a transaction, with the version known: the check may wait for the
  // first statement that opens a read on the file, and be made by settle() there.
  bool canWait() const;
  // After a statement's first step: true (and everything forgotten) when the schema changed
  // since the last check, false when it did not; nullopt when the statement may not have read
  // the file and the check must wait for the next one.
  std::optional<bool> settle();

  // nullptr when there is no such table or view.
  const TableInfo* translatorInfo(const QString& table);
  const TableColumns* columns(const QString& table);

 private:
  struct Entry {
    TableInfo info;
    TableColumns columns;
  };
  bool readVersion();
  const Entry* entry(const QString& table);
  std::optional<Entry> load(const QString& table);

  sqlite3* db_;
  sqlite3_stmt* version_ = nullptr;
  sqlite3_stmt* tableInfo_ = nullptr;
  int known_ = -1;
  unsigned data_ = 0;  // the file's data version when known_ was read
  bool dataKnown_ = false;
  unsigned checkedInHold_ = 0;  // the hold whose first check this cache made
  // Upper-case name -> columns. Node-based: the translator holds an entry's columns while it
  // looks up the next table, which must not move them.
  std::unordered_map<QString, std::optional<Entry>> tables_;
};

}  // namespace tsql
