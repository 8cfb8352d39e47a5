#pragma once
// T-SQL on the embedded engine: one Session per sqlite3 connection. It registers the
// collation TSQL, SQL Server's LIKE and the functions the translation emits, then runs
// SQL Server batch text (translated statement by statement) on that connection.

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "platform/tsql/Markers.h"

struct sqlite3;

namespace tsql {

// What a result column holds, as far as the translation can tell.
enum class ColumnKind { Unknown, Text, Integer, Numeric, Float, DateTime, Binary, Bit };

struct Column {
  QString name;  // as the query names it (alias, or column name)
  QString
      declType;   // declared type of the source column ("VARCHAR(25)", "NUMERIC(18,4)"), or empty
  QString table;  // source table when the column is a plain column, else empty
  ColumnKind kind = ColumnKind::Unknown;
};

struct ResultSet {
  std::vector<Column> columns;
  // Not 0 when the result comes from a statement the session keeps prepared: the same for
  // each of its results while its columns, and what the schema says of them, stay the same.
  quint64 shape = 0;
  // Null is a null QVariant; integers qlonglong; reals double; text QString; blobs QByteArray;
  // values of datetime columns and expressions come back as QDateTime.
  std::vector<std::vector<QVariant>> rows;
};

struct Failure {
  bool translation = false;  // true: the text could not be translated, nothing of it ran
  int sqliteCode = 0;  // sqlite3_extended_errcode of the failing statement (0 for translation)
  QString message;     // sqlite3_errmsg, or the translator's own description naming the construct
  QString statement;   // the T-SQL statement that failed
};

struct BatchOutcome {
  std::vector<ResultSet> results;  // one per statement that returns rows, in order
  long long recordsAffected = -1;  // rows changed by the last data-changing statement; -1 if none
  std::optional<Failure> failure;  // the batch stops at its first failing statement
};

// A table's or view's columns as declared.
struct TableColumn {
  QString name;
  QString declType;
  bool notNull = false;
  int pk = 0;  // place in the primary key, 0 when not in it
};
struct TableColumns {
  std::vector<TableColumn> columns;
  bool rowidKey = false;       // one INTEGER PRIMARY KEY: SQLite numbers it, like an identity
  QHash<QString, int> byName;  // case-folded name -> first column of that name
  // The same for the names as declared, so that a name given as declared is found without
  // folding it first.
  QHash<QString, int> asDeclared;
  const TableColumn* find(const QString& name) const;  // ignoring case; nullptr when none
};

// The form a caller hands a column's values out in (ADO's field types: int for INT, bool for
// BIT, ...), applied as each value is read instead of in a second pass over the rows.
struct ValueForm {
  enum class Integer { LongLong, Int, Double, Bool };
  Integer integer = Integer::LongLong;  // what an integer becomes
  bool realAsBool = false;              // a real becomes a bool (BIT)
  int padTo = 0;                        // a shorter text is padded with blanks (CHAR(n))
};

// Decides the forms of a result set's columns once its columns are known; a column left at
// the default form gets the values described in ResultSet. The same columns get the same
// forms: a statement kept prepared asks once.
class ValueForms {
 public:
  virtual ~ValueForms() = default;
  virtual void decide(const std::vector<Column>& columns, std::vector<ValueForm>& forms) = 0;
};

class Session {
 public:
  // Registers the collation and functions on db. The caller keeps ownership of db.
  explicit Session(sqlite3* db);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs a T-SQL batch: statements split on line breaks, ";" and keywords as SQL Server would.
  // "BEGIN/COMMIT/ROLLBACK TRANSACTION" keep SQL Server's nesting count.
  // forms, when given, shapes the values of every result set as they are read.
  BatchOutcome run(const QString& batch, ValueForms* forms = nullptr);
  // Runs text whose "?" markers stand for values: the outcome of run() on the text with the
  // values' literals written in, without writing and translating it for each set of values.
  // nullopt, and nothing run, when there are fewer values than markers.
  std::optional<BatchOutcome> runMarked(const QString& text, const std::vector<MarkerValue>& values,
                                        ValueForms* forms = nullptr);

  int tranCount() const;           // @@TRANCOUNT
  long long lastIdentity() const;  // @@IDENTITY
  // Forgets the cached column types and translations. Not needed after DDL, here or on
  // another connection: each batch checks the schema first (one that only reads, at its first
  // read of the file).
  void schemaChanged();
  // Reads the schema version now and forgets what it outdated; what it did not stays.
  void checkSchema();

  // The declared columns of a table or view, kept until the schema changes; nullptr when
  // there is no such table. Valid until the next call of run() or schemaChanged().
  const TableColumns* tableColumns(const QString& table);

 private:
  struct Impl;
  Impl* d;
};

}  // namespace tsql
