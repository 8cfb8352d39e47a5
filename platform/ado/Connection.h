#pragma once
// ADO Connection. The server "sqlite" (Server= or Data Source=) selects the embedded
// engine; every other connection string goes to the ODBC engine.
//
// Nothing here raises for SQL or connection failures. Each operation clears Errors;
// afterwards Errors holds what the provider said, in order, and lastError() is what VB's
// Err would hold (Number 0 when the operation succeeded). ADO's own refusals (3709 for
// Execute or Recordset.Open on a closed connection, 3704 for OpenSchema or Close on a
// closed one, 3705 for Open on an open one) are recorded in both, with Source
// "ADODB.Connection", so a caller that only reads Errors still sees the failure.

#include "platform/ado/Ado.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Empty connectionString uses ConnectionString(). user and password, when given,
  // go in as "User ID" and "Password". True when the connection is open afterwards.
  bool Open(const QString& connectionString = QString(), const QString& user = QString(),
            const QString& password = QString(), long options = adOptionUnspecified);
  void Close();
  int State() const;

  // Runs a batch statement by statement; a failing statement stops it and its errors
  // are in Errors. Returns the first result set (closed when the batch gave none, and
  // nullptr with adExecuteNoRecords). recordsAffected receives the rows changed by the
  // last statement that changes rows, -1 when none did (a query), as the provider gives it.
  RecordsetPtr Execute(const QString& text, long* recordsAffected = nullptr,
                       long options = adOptionUnspecified);

  // Runs text whose "?" markers take the values in order, as a Command of one input
  // parameter a value would (of the value's own type, a Null as a Null of text). The
  // embedded engine binds them without building the command.
  RecordsetPtr ExecuteValues(const QString& text, const QVariantList& values,
                             long* recordsAffected = nullptr);
  // The same, handing over the rows of the first result set as the engine gave them (the
  // values a recordset's fields hold) without building the recordset. False (with Errors)
  // when the text failed.
  bool ExecuteValues(const QString& text, const QVariantList& values,
                     std::vector<std::vector<QVariant>>& rows);

  // adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE.
  // adSchemaColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
  // ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH,
  // NUMERIC_PRECISION, NUMERIC_SCALE. restrictions follow the same order
  // (catalog, schema, table, then type or column); an empty or null entry does
  // not restrict. Texts compare trimmed and ignoring case.
  RecordsetPtr OpenSchema(int schema, const QVariantList& restrictions = QVariantList());

  // Transactions as SQL text, the way the program sends them.
  long BeginTrans();
  void CommitTrans();
  void RollbackTrans();

  ado::Errors& Errors() { return errors_; }
  const Error& lastError() const { return lastError_; }
  const ado::Errors& Errors() const { return errors_; }

  QString ConnectionString() const { return connectionString_; }
  void setConnectionString(const QString& text) { connectionString_ = text; }
  int ConnectionTimeout() const { return connectionTimeout_; }
  void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
  int CommandTimeout() const { return commandTimeout_; }
  void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }
  // Reaches the engine at once when open, else at the next Open, before it connects.
  long IsolationLevel() const { return isolationLevel_; }
  void setIsolationLevel(long level);
  int CursorLocation() const { return cursorLocation_; }
  void setCursorLocation(int location) { cursorLocation_ = location; }
  QString Provider() const;  // the PROVIDER key of the connection string
  QString DefaultDatabase() const;
  bool setDefaultDatabase(const QString& name);  // false with Errors when it cannot change

  Engine* engine() const { return engine_.get(); }
  // The embedded engine reads dates as ISO text, SQL Server as yyyymmdd.
  bool embedded() const { return engine_ && engine_->name() == QLatin1String("SQLite"); }
  int tranCount() const;  // @@TRANCOUNT of the open connection, 0 when closed

  // Tests replace the engine choice (for example to simulate a lost server).
  using EngineFactory = std::function<std::unique_ptr<Engine>(const QString& connectionString)>;
  static void setEngineFactory(EngineFactory factory);  // an empty one restores the default
  static std::unique_ptr<Engine> createEngine(const QString& connectionString);

 private:
  friend class Recordset;
  friend class Command;
  bool requireOpen(long number);
  void clearErrors();
  void fail(long number,
            const QString& source = QStringLiteral("ADODB.Connection"));  // ADO's own error
  void record(
      const std::vector<EngineError>& errors);  // provider errors, first one becomes lastError
  // Runs on the engine; errors into Errors (call clearErrors first).
  EngineOutcome run(const QString& text);
  // The text's "?" markers stand for values; tooFew (and nothing run) when they are fewer.
  EngineOutcome runMarked(const QString& text, const std::vector<tsql::MarkerValue>& values,
                          bool& tooFew);
  // ExecuteValues on the embedded engine; nullopt when a Command must run the text instead.
  std::optional<EngineOutcome> runValues(const QString& text, const QVariantList& values);

  std::unique_ptr<Engine> engine_;
  ado::Errors errors_;
  Error lastError_;
  QString connectionString_;
  int connectionTimeout_ = 15;
  int commandTimeout_ = 30;
  int cursorLocation_ = adUseServer;
  long isolationLevel_ = adXactReadCommitted;
};

}  // namespace ado
