#pragma once
// The declared columns of the tables and views one connection has met, kept until SQLite's
// schema version moves (DDL here or on another connection to the file).

#include <QHash>
#include <QString>

#include <optional>
#include <unordered_map>

#include "platform/tsql/Session.h"
#include "platform/tsql/Translator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tsql {

class SchemaCache {
 public:
  explicit SchemaCache(sqlite3* db) : db_(db) {}
  ~SchemaCache();
  SchemaCache(const SchemaCache&) = delete;
  SchemaCache& operator=(const SchemaCache&) = delete;

  // True (and everything forgotten) when the schema changed since the last check.
  bool changed();
  void forget();

  // nullptr when there is no such table or view.
  const TableInfo* translatorInfo(const QString& table);
  const TableColumns* columns(const QString& table);

 private:
  struct Entry {
    TableInfo info;
    TableColumns columns;
  };
  const Entry* entry(const QString& table);
  std::optional<Entry> load(const QString& table);

  sqlite3* db_;
  sqlite3_stmt* version_ = nullptr;
  sqlite3_stmt* tableInfo_ = nullptr;
  int known_ = -1;
  // Upper-case name -> columns. Node-based: the translator holds an entry's columns while it
  // looks up the next table, which must not move them.
  std::unordered_map<QString, std::optional<Entry>> tables_;
};

}  // namespace tsql
