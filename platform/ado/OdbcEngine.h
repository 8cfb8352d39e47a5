#pragma once
// The ODBC engine: SQL Server through FreeTDS, Oracle and any ODBC data source.

#include "platform/ado/Engine.h"

namespace ado {

std::unique_ptr<Engine> createOdbcEngine();

// ADO's error Number for a diagnostic record of the driver. While connecting every failure
// is ADO's "unspecified error", except a refused login.
long odbcErrorNumber(const QString& sqlState, long nativeError, bool connecting);

// The ADO type of a column the driver describes with this SQL type; typeName tells money
// apart from other decimals.
int odbcAdoType(int sqlType, const QString& typeName = QString());

// Keeps @@TRANCOUNT for drivers that cannot be asked: the count after running the batch.
int odbcTranCountAfter(const QString& batch, int before);

}  // namespace ado
