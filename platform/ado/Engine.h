#pragma once
// The database engines behind ado::Connection. Connection and Recordset hold ADO's
// behaviour; an engine only opens, runs text and reports what the server said.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "platform/tsql/Markers.h"

namespace ado {

// ADO DataTypeEnum values used for Field.Type.
enum DataTypeEnum {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBSTR = 8,
  adBoolean = 11,
  adVariant = 12,
  adDecimal = 14,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adUnsignedSmallInt = 18,
  adUnsignedInt = 19,
  adBigInt = 20,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

struct EngineError {
  long number = 0;  // ADO error number (for example -2147217873 for a constraint violation)
  QString description;
  long nativeError = 0;  // SQL Server's number: 2627, 2601, 547, 515, 8152, ...
  QString sqlState;
  QString source;
};

struct EngineColumn {
  QString name;
  int type = adVarChar;  // DataTypeEnum
  long definedSize = 0;
  int precision = 0;
  int numericScale = 0;
  bool nullable = true;
  QString baseTable;      // source table of a plain column, empty for expressions
  bool key = false;       // part of the base table's primary key
  bool identity = false;  // filled by the server on insert (read back with @@IDENTITY)
};

struct EngineResult {
  std::vector<EngineColumn> columns;
  std::vector<std::vector<QVariant>> rows;  // a null QVariant is Null
};

struct EngineOutcome {
  std::vector<EngineResult> results;
  long long recordsAffected = -1;
  std::vector<EngineError> errors;  // empty on success; in the order the server gave them
};

class Engine {
 public:
  virtual ~Engine() = default;
  virtual QString name() const = 0;  // "SQLite", "ODBC"
  virtual bool open(const QString& connectionString, int timeoutSeconds,
                    std::vector<EngineError>& errors) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Runs a batch. A failing statement stops the batch; its errors come back in order.
  virtual EngineOutcome execute(const QString& text, int commandTimeoutSeconds) = 0;
  // Runs a text whose "?" markers stand for values, as execute() runs it with the values'
  // literals written in; false, and nothing run, when there are fewer values than markers.
  virtual bool executeMarked(const QString& text, const std::vector<tsql::MarkerValue>& values,
                             int commandTimeoutSeconds, EngineOutcome& out) {
    const std::optional<QString> written =
        tsql::writeMarkers(text, tsql::markerPositions(text), values);
    if (written) out = execute(*written, commandTimeoutSeconds);
    return written.has_value();
  }
  // OpenSchema(adSchemaTables): TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE. With a
  // name, an engine may leave out the tables of other names (the caller's restrictions still
  // decide which rows are kept).
  virtual EngineResult tables(const QString& name, std::vector<EngineError>& errors) = 0;
  // OpenSchema(adSchemaColumns) for one table (all tables when empty): TABLE_CATALOG,
  // TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE,
  // CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE.
  virtual EngineResult columns(const QString& table, std::vector<EngineError>& errors) = 0;
  virtual QString defaultDatabase() const = 0;
  virtual bool setDefaultDatabase(const QString& name, std::vector<EngineError>& errors) = 0;
  virtual int tranCount() const = 0;
  // ADO's IsolationLevelEnum: kept for the next open and applied at once when open. An engine
  // that has no such setting accepts it and changes nothing.
  virtual void setIsolationLevel(long /*level*/) {}
};

}  // namespace ado
