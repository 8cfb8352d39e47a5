#include "platform/ado/OdbcEngine.h"

namespace ado {

// Placeholder until the ODBC engine lands: no server connections yet.
std::unique_ptr<Engine> createOdbcEngine() { return nullptr; }

}  // namespace ado
