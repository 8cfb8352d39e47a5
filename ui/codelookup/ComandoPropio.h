#pragma once
// Statements on the lookup's own connection with their values bound to "?" markers, never
// written into the text.

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"

#include <QVariantList>

// Runs sql with valores bound in order. Errors land in the connection's Errors; the result
// is never null (closed when the statement gave no rows).
ado::RecordsetPtr EjecutaConValores(const ado::ConnectionPtr& cnn, const QString& sql,
                                    const QVariantList& valores = {}, long* afectadas = nullptr);

// The connection's first error as the user reads it; empty when the last statement ran.
QString ErrorDe(const ado::Connection& cnn);
// The last statement failed on a duplicate key (2627, or 2601 for a unique index).
bool EsClaveDuplicada(const ado::Connection& cnn);
