#pragma once
// ADO's enumerations and the run-time error the objects raise. Include this header,
// or Connection.h / Recordset.h which bring the rest.

#include "platform/ado/Engine.h"

#include <QString>

#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

namespace ado {

enum CursorTypeEnum {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum LockTypeEnum {
  adLockUnspecified = -1,
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
// IsolationLevelEnum (adXactCursorStability is adXactReadCommitted, ADO's default).
enum IsolationLevelEnum : long {
  adXactReadUncommitted = 256,
  adXactReadCommitted = 4096,
  adXactRepeatableRead = 65536,
  adXactSerializable = 1048576
};

enum CommandTypeEnum {
  adCmdUnspecified = -1,
  adCmdText = 1,
  adCmdTable = 2,
  adCmdStoredProc = 4,
  adCmdUnknown = 8,
};

enum ExecuteOptionEnum { adOptionUnspecified = -1, adExecuteNoRecords = 128 };

enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };

enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// Error numbers ADO itself gives (Err.Number in the original runtime).
enum ErrorValueEnum : long {
  adErrNoCurrentRecord = 3021,  // BOF or EOF, or the current record was deleted
  adErrIllegalOperation = 3219,
  adErrNotUpdatable = 3251,
  adErrItemNotFound = 3265,
  adErrObjectClosed = 3704,
  adErrObjectOpen = 3705,
  adErrInvalidConnection = 3709,
};

// Numbers the OLE DB providers give (HRESULTs as VB's Long).
constexpr long adProviderError = -2147467259;  // 80004005: unspecified, lost or unreachable server
constexpr long adConstraintViolation = -2147217873;  // 80040E2F
constexpr long adSqlError = -2147217900;             // 80040E14
constexpr long adCommandTimeout = -2147217871;       // 80040E31
constexpr long adNoConnection = -2147221503;         // 80040001

QString errorText(long number);  // ADO's own wording for the numbers above

// Families of DataTypeEnum values.
bool isTextType(int type);     // char, varchar, long varchar and their wide forms
bool isBinaryType(int type);   // binary, varbinary, long varbinary
bool isNumericType(int type);  // integers, floats, currency, decimal, numeric
bool isDateType(int type);
// DATA_TYPE of the schema rowsets: OLE DB gives the base type, without ADO's
// variable-length flavours (varchar is 129 there, 200 in a recordset).
int schemaDataType(int type);
// Numeric, decimal and currency: the types that have a scale.
bool hasScale(int type);
// The columns of the schema rowsets of tables and of columns, as OLE DB gives them.
std::vector<EngineColumn> schemaTablesColumns();
std::vector<EngineColumn> schemaColumnsColumns();

// A value written as a T-SQL literal for a column or parameter of the given type: texts
// quoted with their apostrophes doubled, numbers with a point, dates as the engine reads
// them (embedded: the ISO text it stores; SQL Server: yyyymmdd). nullopt when the value
// cannot be one (a text that is no number for a numeric type).
std::optional<QString> sqlLiteral(const QVariant& value, int type, bool embedded);

// A name in brackets, any "]" in it doubled.
QString bracketed(const QString& name);
// A table name as the program gives it: a plain name bracketed, an already qualified or
// bracketed one as it stands.
QString tableReference(const QString& name);

// Raised by recordset and field operations that VB would stop with a run-time error
// (closed object, no current record, unknown field, not updatable). SQL errors never
// raise: they land in the connection's Errors.
class Exception : public std::runtime_error {
 public:
  Exception(long number, const QString& description,
            const QString& source = QStringLiteral("ADODB.Recordset"));
  long Number() const { return number_; }
  QString Description() const { return description_; }
  QString Source() const { return source_; }

 private:
  long number_;
  QString description_;
  QString source_;
};

[[noreturn]] void raise(long number, const QString& source = QStringLiteral("ADODB.Recordset"));

}  // namespace ado
