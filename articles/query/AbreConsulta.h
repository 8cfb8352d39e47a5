#pragma once
// A read of the window's queries on the session's connection, values bound in order; a fault
// of the connection is raised as a runtime error for the caller's error step.

#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariantList>

namespace consulta {

ado::RecordsetPtr AbreConsulta(const QString& sql, const QVariantList& valores = {});

}  // namespace consulta
