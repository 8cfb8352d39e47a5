#pragma once
// The program builds OLE DB connection strings ("PROVIDER=SQLOLEDB;Server=...").
// unixODBC wants ODBC ones; this maps the first to the second.

#include <QString>

#include <utility>
#include <vector>

namespace ado {

// Which ODBC drivers stand in for the OLE DB providers. Read from the environment so that
// a site can change drivers without a new build.
struct OdbcSettings {
  QString sqlServerDriver;  // ORVOLAN_ODBC_SQLSERVER_DRIVER, default "FreeTDS"
  QString tdsVersion;       // ORVOLAN_ODBC_TDS_VERSION, default "7.4"
  QString oracleDriver;     // ORVOLAN_ODBC_ORACLE_DRIVER, no default
  QString extra;            // ORVOLAN_ODBC_EXTRA, appended to the strings built here

  static OdbcSettings fromEnvironment();
};

enum class OdbcTarget { SqlServer, Oracle, Other };

struct OdbcConnectionMapping {
  bool ok = false;
  QString connectionString;  // for SQLDriverConnect
  OdbcTarget target = OdbcTarget::Other;
  int timeoutSeconds = -1;  // "Connect Timeout" of the original text; -1 when it names none
  QString error;            // why it could not be mapped; never holds a password
};

OdbcConnectionMapping mapToOdbc(const QString& connectionString, const OdbcSettings& settings);

// The key/value pairs of an OLE DB or ODBC connection string, keys trimmed, in order.
// Values may be braced {..} (ODBC) or quoted '..' / ".." (OLE DB).
std::vector<std::pair<QString, QString>> splitConnectionString(const QString& text);

// A value as ODBC needs it written: braced, with "}" doubled, when it holds ; { } or
// blanks at its ends.
QString odbcValue(const QString& value);

// The text with the values of Pwd / Password replaced by "****", for anything shown or logged.
QString maskConnectionPasswords(const QString& text);

}  // namespace ado
