#pragma once
// The narrow Oracle rewrite of the shared module, for queries of the form
// SELECT TOP n * FROM a table: the row limit becomes a ROWNUM condition. On any session that is
// not Oracle the text comes back as it is.

#include <QString>

// Reads gDB's connection text.
QString AdaptaSQLOracle(const QString& sql);
// The same for a given connection text: pure text work.
QString AdaptaSQLOracle(const QString& sql, const QString& conexion);
