/*
 * Runs T-SQL batches against one SQLite file and returns rows and errors in the form ADO callers
 * expect from a SQL Server. Opening turns a database name into a path and yields a handle and a
 * session, which are set together and dropped together in close(). A batch goes to the session,
 * which asks decide() for the form of declared columns while reading; outcome() then turns its
 * results and failure into engine ones. Column descriptions are cached by declared type and by
 * result shape, and the shape cache must not outlive its session. Without an open file, execute(),
 * tables() and columns() report state 08003.
 */
#include "platform/ado/SqliteEngine.h"

#include "platform/ado/Ado.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Errors.h"
#include "platform/ado/SqliteFailures.h"
#include "platform/ado/SqliteLocks.h"
#include "platform/ado/SqliteOpenAhead.h"
#include "platform/ado/SqliteTypes.h"
#include "platform/tsql/Session.h"
#include "platform/vb/AppPath.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace ado {

using sqlite::serverError;

namespace {

EngineError cannotOpen(const QString& database) {
  return serverError(
      adProviderError, 4060, QStringLiteral("42000"),
      QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
          .arg(database));
}

// Why a file did not open: another station's lock that outlasted the wait, a file refused
// (its own message, which no login changes), or what SQLite said.
EngineError openFailure(const QString& database, sqlite3* db, int rc, const QString& refusal) {
  // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
  // and 517 & 0xFF is 5, SQLITE_BUSY. Comparing rc unmasked would report such a lock as a failed
  // login.
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
    return serverError(adProviderError, sqlite::kLockTimeoutNative, QStringLiteral("HYT00"),
                       sqlite::lockTimeoutMessage());
  if (!refusal.isEmpty())
    return serverError(adProviderError, kRefusedFileNative, QStringLiteral("42000"), refusal);
  EngineError e = cannotOpen(database);
  // SQLite's own text lives in the handle, so this has to run before the caller closes it; with no
  // handle the plain message stands alone.
  if (db)
    e.description +=
        QStringLiteral(" (") + QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char(')');
  return e;
}

}  // namespace

SqliteEngine::SqliteEngine() = default;

SqliteEngine::~SqliteEngine() { close(); }

// " Ventas " becomes datos/Ventas.db under the program folder, while "x.DB" or "a/b" comes back
// trimmed but otherwise unchanged, so a relative path stays relative to the working directory.
QString SqliteEngine::databasePath(const QString& name) {
  const QString n = name.trimmed();
  if (n.contains(QLatin1Char('/')) || n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
    return n;
  return QDir(vb::AppPath()).filePath(QStringLiteral("datos/") + n + QStringLiteral(".db"));
}

bool SqliteEngine::open(const QString& connectionString, int timeoutSeconds,
                        std::vector<EngineError>& errors) {
  // The old file goes first, so a failed open leaves the engine closed rather than on its previous
  // database.
  close();
  const QString database =
      ConnectionString(connectionString).value({"Database", "Initial Catalog"});
  // Kept in a member because setDefaultDatabase() reopens through openFile() without a timeout of
  // its own.
  openTimeout_ = timeoutSeconds;
  return openFile(database, errors);
}

// Expects the engine to be closed already, as both callers ensure: it overwrites db_ without
// releasing it. Members change only on success.
bool SqliteEngine::openFile(const QString& name, std::vector<EngineError>& errors) {
  const QString path = databasePath(name);
  // Never create a database that is not there: a wrong name must fail as on the server.
  if (name.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
    errors.push_back(cannotOpen(name.trimmed()));
    return false;
  }
  // Opened ahead while the program built its window, or now.
  sqlite::OpenedFile f = sqlite::takeOpenedAhead(path);
  // A file opened ahead has not seen this connection's timeout, so its lock wait is set here; a
  // fresh open takes it as an argument.
  if (f.db)
    sqlite::setBusyWait(f.db, openTimeout_);
  else
    f = sqlite::openSqliteFile(path, openTimeout_);
  // A refusal counts as failure even when rc is SQLITE_OK, so both are tested.
  if (f.rc != SQLITE_OK || !f.refusal.isEmpty()) {
    // The error is built before closeOpened() because it reads the message from f.db.
    errors.push_back(openFailure(name.trimmed(), f.db, f.rc, f.refusal));
    sqlite::closeOpened(f);
    return false;
  }
  db_ = f.db;
  session_ = std::move(f.session);
  database_ = name.trimmed();
  path_ = path;
  return true;
}

// The session works on db_, so it is released before the handle, and keepOthersLog() needs the
// handle still open. database_ and path_ keep their values, and declaredTypes_ stays because it
// depends on the declared text alone. A second call finds db_ null and does nothing.
void SqliteEngine::close() {
  session_.reset();
  byShape_.clear();  // shapes are the session's
  if (db_) sqlite::keepOthersLog(db_, path_);
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int SqliteEngine::tranCount() const { return session_ ? session_->tranCount() : 0; }

bool SqliteEngine::setDefaultDatabase(const QString& name, std::vector<EngineError>& errors) {
  const QString n = name.trimmed();
  // Another spelling of the open file succeeds without reopening, which keeps the session and any
  // transaction; database_ then keeps its earlier spelling.
  if (n.compare(database_, Qt::CaseInsensitive) == 0 ||
      QFileInfo(databasePath(n)).absoluteFilePath() == QFileInfo(path_).absoluteFilePath())
    return true;
  // Switching closes the handle, which would roll back an open transaction, so the switch is
  // refused while one is pending.
  if (tranCount() > 0 || !QFileInfo(databasePath(n)).isFile()) {
    errors.push_back(serverError(
        adSqlError, 911, QStringLiteral("42000"),
        QStringLiteral("Database '%1' does not exist. Make sure that the name is entered "
                       "correctly.")
            .arg(n)));
    return false;
  }
  const QString oldName = database_;
  close();
  if (openFile(n, errors)) return true;
  // The caller gets only the errors of the requested database. The result is false even when the
  // old one reopens, and if that fails too the engine stays closed.
  std::vector<EngineError> ignored;
  openFile(oldName, ignored);  // stay on the database we had
  return false;
}

// The reference points into the hash, and a later insert may move its entries: use it before
// asking for another type, or copy it as column() does.
const sqlite::TypeInfo& SqliteEngine::declaredType(const QString& decl) {
  auto it = declaredTypes_.constFind(decl);
  if (it == declaredTypes_.cend()) it = declaredTypes_.insert(decl, sqlite::typeOfDecl(decl));
  return *it;
}

// An expression has no declared type, so its type comes from the values in rs.rows, which must
// still be there. The base table, key and identity are filled in only when the session knows the
// table and finds the column's name in it; otherwise the defaults remain.
EngineColumn SqliteEngine::column(const tsql::ResultSet& rs, size_t i) {
  const tsql::Column& c = rs.columns[i];
  const sqlite::TypeInfo t = c.declType.isEmpty() ? sqlite::typeOfExpression(c.kind, rs.rows, i)
                                                  : declaredType(c.declType);
  EngineColumn e;
  e.name = c.name;
  e.type = t.type;
  e.definedSize = t.size;
  e.precision = t.precision;
  e.numericScale = t.scale;
  if (c.table.isEmpty()) return e;
  const tsql::TableColumns* table = session_->tableColumns(c.table);
  const tsql::TableColumn* tc = table ? table->find(c.name) : nullptr;
  if (!tc) return e;
  e.baseTable = c.table;
  // SQLite lets many primary keys hold NULL without NOT NULL, SQL Server does not, so a key column
  // is reported as not nullable.
  e.nullable = !tc->notNull && tc->pk == 0;
  e.key = tc->pk > 0;
  e.identity = e.key && table->rowidKey;
  return e;
}

void SqliteEngine::decide(const std::vector<tsql::Column>& columns,
                          std::vector<tsql::ValueForm>& forms) {
  forms.resize(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    // Expressions keep the default form here; result() converts them once all their values are
    // known.
    if (columns[i].declType.isEmpty()) continue;
    const sqlite::TypeInfo& t = declaredType(columns[i].declType);
    EngineColumn c;
    c.type = t.type;
    c.definedSize = t.size;
    c.numericScale = t.scale;
    forms[i] = sqlite::valueForm(c);
  }
}

// Entries for expressions are left as blank placeholders that result() must not use. The reference
// lasts until the next call that stores a result's columns or until close().
const std::vector<EngineColumn>& SqliteEngine::declaredColumns(const tsql::ResultSet& rs) {
  // Shape 0 marks a result that cannot be cached; it is rebuilt each time into unshaped_.
  if (rs.shape != 0)
    if (const auto it = byShape_.constFind(rs.shape); it != byShape_.cend()) return *it;
  std::vector<EngineColumn> made(rs.columns.size());
  for (size_t i = 0; i < rs.columns.size(); ++i)
    if (!rs.columns[i].declType.isEmpty()) made[i] = column(rs, i);
  if (rs.shape == 0) {
    unshaped_ = std::move(made);
    return unshaped_;
  }
  // A full cache is emptied whole, at the cost of rebuilding entries. This comes before the insert
  // so that the returned entry survives.
  if (byShape_.size() >= kMaxShapes) byShape_.clear();
  return *byShape_.insert(rs.shape, std::move(made));
}

EngineResult SqliteEngine::result(tsql::ResultSet& rs) {
  EngineResult r;
  r.columns.reserve(rs.columns.size());
  std::vector<size_t> converted;  // expressions, whose type their values decide
  const std::vector<EngineColumn>& declared = declaredColumns(rs);
  for (size_t i = 0; i < rs.columns.size(); ++i) {
    // column() may add to declaredTypes_ but never to byShape_ or unshaped_, so the declared
    // reference holds through this loop.
    r.columns.push_back(rs.columns[i].declType.isEmpty() ? column(rs, i) : declared[i]);
    if (rs.columns[i].declType.isEmpty() && sqlite::convertsValues(r.columns.back()))
      converted.push_back(i);
  }
  for (auto& row : rs.rows)
    for (size_t i : converted)
      if (i < row.size()) sqlite::convertValue(row[i], r.columns[i]);
  // The rows are moved, not copied, so expression types and conversions have to be finished by
  // now.
  r.rows = std::move(rs.rows);
  return r;
}

EngineOutcome SqliteEngine::execute(const QString& text, int commandTimeoutSeconds) {
  EngineOutcome out;
  if (!db_) {
    out.errors.push_back(
        serverError(adProviderError, 0, QStringLiteral("08003"), errorText(adProviderError)));
    return out;
  }
  // The wait is a setting of the handle and would otherwise remain from the open or the previous
  // batch.
  sqlite::setBusyWait(db_, commandTimeoutSeconds);
  tsql::BatchOutcome batch = session_->run(text, this);
  return outcome(batch);
}

bool SqliteEngine::executeMarked(const QString& text, const std::vector<tsql::MarkerValue>& values,
                                 int commandTimeoutSeconds, EngineOutcome& out) {
  if (!db_) return Engine::executeMarked(text, values, commandTimeoutSeconds, out);
  sqlite::setBusyWait(db_, commandTimeoutSeconds);
  // When the session returns no batch, the result is false and out is left untouched.
  std::optional<tsql::BatchOutcome> batch = session_->runMarked(text, values, this);
  if (batch) out = outcome(*batch);
  return batch.has_value();
}

EngineOutcome SqliteEngine::outcome(tsql::BatchOutcome& batch) {
  EngineOutcome out;
  out.recordsAffected = batch.recordsAffected;
  // Result sets produced before a failure are still returned, next to the error.
  for (tsql::ResultSet& rs : batch.results) out.results.push_back(result(rs));
  if (batch.failure) {
    const tsql::Failure& f = *batch.failure;
    if (f.translation) {
      out.errors.push_back(serverError(adSqlError, 0, QStringLiteral("42000"), f.message));
    } else {
      // The mapped error goes in first, so front() below tests it and the 3621 notice follows it.
      out.errors.push_back(
          sqlite::mapFailure(db_, database_, f.sqliteCode, f.message, f.statement));
      // SQL Server follows a refused row with this notice.
      if (out.errors.front().number == adConstraintViolation)
        out.errors.push_back(serverError(adConstraintViolation, 3621, QStringLiteral("01000"),
                                         QStringLiteral("The statement has been terminated.")));
    }
  }
  return out;
}

EngineResult SqliteEngine::tables(const QString& name, std::vector<EngineError>& errors) {
  EngineResult r;
  r.columns = schemaTablesColumns();
  if (!db_) {
    errors.push_back(
        serverError(adProviderError, 0, QStringLiteral("08003"), errorText(adProviderError)));
    return r;
  }
  // The underscore is escaped because LIKE treats it as any one character: unescaped, a user table
  // called sqlite3data would be hidden as well.
  QString sql = QStringLiteral(
      "SELECT name, upper(type) FROM sqlite_master WHERE type IN ('table', 'view') "
      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  QStringList params;
  // One name is looked for by SQLite rather than by building a row for each of hundreds.
  // NOCASE folds ASCII letters only: another name comes with the rest, for the caller.
  bool ascii = !name.isEmpty();
  // An empty name leaves ascii false, so everything is listed. "Año" does too, since ñ is 0xF1,
  // above 0x7F.
  for (QChar c : name) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    sql += QStringLiteral(" AND trim(name, ' ' || char(9, 10, 11, 12, 13)) = ?1 COLLATE NOCASE");
    params << name;
  }
  sql += QStringLiteral(" ORDER BY type, name");
  for (const QStringList& row : sqlite::query(db_, sql, params))
    r.rows.push_back({database_, QStringLiteral("dbo"), row.value(0), row.value(1)});
  return r;
}

EngineResult SqliteEngine::columns(const QString& table, std::vector<EngineError>& errors) {
  EngineResult r;
  r.columns = schemaColumnsColumns();
  if (!db_) {
    errors.push_back(
        serverError(adProviderError, 0, QStringLiteral("08003"), errorText(adProviderError)));
    return r;
  }
  session_->checkSchema();  // read as the file is now, not as the last batch saw it
  const std::vector<QStringList> names = sqlite::query(
      db_, QStringLiteral(
               "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
               "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
  for (const QStringList& n : names) {
    const QString name = n.value(0);
    // Unlike NOCASE in tables(), this comparison also folds letters outside ASCII, so the filter
    // is complete here.
    if (!table.isEmpty() && name.compare(table.trimmed(), Qt::CaseInsensitive) != 0) continue;
    int ordinal = 0;
    const tsql::TableColumns* columns = session_->tableColumns(name);
    if (!columns) continue;
    for (const tsql::TableColumn& c : columns->columns) {
      const sqlite::TypeInfo& t = declaredType(c.declType);
      // Values are positional and must stay in step with schemaColumnsColumns(). The ordinal
      // restarts at 1 for each table, and a length, precision or scale that does not apply to the
      // type is null rather than 0.
      r.rows.push_back(
          {database_, QStringLiteral("dbo"), name, c.name, ++ordinal, !c.notNull && c.pk == 0,
           schemaDataType(t.type),
           isTextType(t.type) || isBinaryType(t.type) ? QVariant(int(t.size)) : QVariant(),
           sqlite::isPrecisionType(t.type) ? QVariant(t.precision) : QVariant(),
           hasScale(t.type) ? QVariant(t.scale) : QVariant()});
    }
  }
  return r;
}

}  // namespace ado
