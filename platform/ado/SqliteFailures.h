#pragma once
// SQLite's failures as SQL Server reports them: ADO's number, SQL Server's native number and
// its wording, so that callers that test for 2627 or 547 work on either engine.

#include "platform/ado/Engine.h"

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace ado::sqlite {

EngineError serverError(long number, long native, const QString& state, const QString& description);

// The failure of a statement (code: sqlite3_extended_errcode) on database db.
EngineError mapFailure(sqlite3* db, const QString& database, int code, const QString& message,
                       const QString& statement);

// Runs one SQLite query (not T-SQL) and gives its rows as texts: for the rare paths (a
// failure's details, the schema rowsets), never per statement.
// Each of params is bound as a text, in order (?1, ?2, ...).
std::vector<QStringList> query(sqlite3* db, const QString& sql, const QStringList& params = {});

}  // namespace ado::sqlite
