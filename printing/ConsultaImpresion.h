#pragma once
// A reading query of the printing operations: its values bound, the per-user security views
// applied as every read of the suite applies them, and a failure raised to the caller's step.

#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariantList>

namespace impresion {

ado::RecordsetPtr AbreConsulta(const QString& sql, const QVariantList& valores = {});
// A field's text, Null read as empty.
QString TextoCampo(const ado::RecordsetPtr& rs, const char* campo);

}  // namespace impresion
