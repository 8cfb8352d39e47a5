// The ODBC driver manager, opened when the first server connection is made.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "platform/vb/LazyLibrary.h"

namespace {
// The single library object that all the entries below are tied to. The name includes the major
// version, so the dynamic loader looks for the runtime library itself and not for the unversioned
// link that development packages usually install. The anonymous namespace keeps the object private
// to this source file, so code elsewhere can't name it and works with the ODBC functions instead.
vb::LazyLibrary lazyOdbc("libodbc.so.2");
}  // namespace

// Each entry gives the library, the return type, the function name, its parameters, the same
// parameters again as call arguments, and SQL_ERROR. The two lists must agree in names and order,
// and the types must follow the ODBC headers included above. SQL_ERROR is an ordinary ODBC failure
// code that SQL_SUCCEEDED rejects, and SQLGetDiagRecW has it too, so a loop that reads diagnostics
// while calls succeed would end on it. Functions ending in W take UTF-16 text; the connection
// attribute calls are listed both with and without the W because they are separate entry points.
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLAllocHandle,
                  (SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle),
                  (HandleType, InputHandle, OutputHandle), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLColAttributeW,
                  (SQLHSTMT hstmt, SQLUSMALLINT iCol, SQLUSMALLINT iField, SQLPOINTER pCharAttr,
                   SQLSMALLINT cbCharAttrMax, SQLSMALLINT* pcbCharAttr, SQLLEN* pNumAttr),
                  (hstmt, iCol, iField, pCharAttr, cbCharAttrMax, pcbCharAttr, pNumAttr), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLColumnsW,
                  (SQLHSTMT hstmt, SQLWCHAR* szCatalogName, SQLSMALLINT cbCatalogName,
                   SQLWCHAR* szSchemaName, SQLSMALLINT cbSchemaName, SQLWCHAR* szTableName,
                   SQLSMALLINT cbTableName, SQLWCHAR* szColumnName, SQLSMALLINT cbColumnName),
                  (hstmt, szCatalogName, cbCatalogName, szSchemaName, cbSchemaName, szTableName,
                   cbTableName, szColumnName, cbColumnName),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLDescribeColW,
                  (SQLHSTMT hstmt, SQLUSMALLINT icol, SQLWCHAR* szColName, SQLSMALLINT cbColNameMax,
                   SQLSMALLINT* pcbColName, SQLSMALLINT* pfSqlType, SQLULEN* pcbColDef,
                   SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable),
                  (hstmt, icol, szColName, cbColNameMax, pcbColName, pfSqlType, pcbColDef, pibScale,
                   pfNullable),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLDisconnect, (SQLHDBC ConnectionHandle),
                  (ConnectionHandle), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLDriverConnectW,
                  (SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                   SQLWCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                   SQLUSMALLINT fDriverCompletion),
                  (hdbc, hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax,
                   pcbConnStrOut, fDriverCompletion),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLEndTran,
                  (SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType),
                  (HandleType, Handle, CompletionType), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLExecDirectW,
                  (SQLHSTMT hstmt, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStr),
                  (hstmt, szSqlStr, cbSqlStr), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLFetch, (SQLHSTMT StatementHandle), (StatementHandle),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLFreeHandle, (SQLSMALLINT HandleType, SQLHANDLE Handle),
                  (HandleType, Handle), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLFreeStmt, (SQLHSTMT StatementHandle, SQLUSMALLINT Option),
                  (StatementHandle, Option), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLGetConnectAttr,
                  (SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                   SQLINTEGER BufferLength, SQLINTEGER* StringLength),
                  (ConnectionHandle, Attribute, Value, BufferLength, StringLength), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLGetConnectAttrW,
                  (SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValueMax,
                   SQLINTEGER* pcbValue),
                  (hdbc, fAttribute, rgbValue, cbValueMax, pcbValue), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLGetData,
                  (SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                   SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN* StrLen_or_Ind),
                  (StatementHandle, ColumnNumber, TargetType, TargetValue, BufferLength,
                   StrLen_or_Ind),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLGetDiagRecW,
                  (SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord,
                   SQLWCHAR* szSqlState, SQLINTEGER* pfNativeError, SQLWCHAR* szErrorMsg,
                   SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg),
                  (fHandleType, handle, iRecord, szSqlState, pfNativeError, szErrorMsg,
                   cbErrorMsgMax, pcbErrorMsg),
                  SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLGetInfoW,
                  (SQLHDBC hdbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue,
                   SQLSMALLINT cbInfoValueMax, SQLSMALLINT* pcbInfoValue),
                  (hdbc, fInfoType, rgbInfoValue, cbInfoValueMax, pcbInfoValue), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLMoreResults, (SQLHSTMT hstmt), (hstmt), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLNumResultCols,
                  (SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount),
                  (StatementHandle, ColumnCount), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLRowCount, (SQLHSTMT StatementHandle, SQLLEN* RowCount),
                  (StatementHandle, RowCount), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLSetConnectAttr,
                  (SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                   SQLINTEGER StringLength),
                  (ConnectionHandle, Attribute, Value, StringLength), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLSetConnectAttrW,
                  (SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValue),
                  (hdbc, fAttribute, rgbValue, cbValue), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLSetEnvAttr,
                  (SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                   SQLINTEGER StringLength),
                  (EnvironmentHandle, Attribute, Value, StringLength), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLSetStmtAttr,
                  (SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                   SQLINTEGER StringLength),
                  (StatementHandle, Attribute, Value, StringLength), SQL_ERROR)
ORV_LAZY_FUNCTION(lazyOdbc, SQLRETURN, SQLTablesW,
                  (SQLHSTMT hstmt, SQLWCHAR* szCatalogName, SQLSMALLINT cbCatalogName,
                   SQLWCHAR* szSchemaName, SQLSMALLINT cbSchemaName, SQLWCHAR* szTableName,
                   SQLSMALLINT cbTableName, SQLWCHAR* szTableType, SQLSMALLINT cbTableType),
                  (hstmt, szCatalogName, cbCatalogName, szSchemaName, cbSchemaName, szTableName,
                   cbTableName, szTableType, cbTableType),
                  SQL_ERROR)
