#pragma once
// The ODBC engine: SQL Server through FreeTDS, Oracle and any ODBC data source.

#include "platform/ado/Engine.h"

namespace ado {

std::unique_ptr<Engine> createOdbcEngine();

}  // namespace ado
