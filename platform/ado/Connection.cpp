/*
 * Opens an engine picked from the connection string, sends SQL text to it and hands back
 * recordsets. Open, Close, Execute, OpenSchema and setDefaultDatabase clear the errors first, so a
 * caller must read them before the next operation. Text reaches the engine through run or
 * runMarked, which record its errors; both ask ReadMemory first and may return a remembered
 * outcome instead. Close and the destructor therefore make ReadMemory forget this connection.
 * Transactions are ordinary SQL passed to Execute.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/OdbcConnectionString.h"
#include "platform/ado/OdbcEngine.h"
#include "platform/ado/ReadMemory.h"
#include "platform/ado/SqliteEngine.h"

namespace ado {

namespace {

// Built on first use and returned by reference, so setEngineFactory assigns to the one shared
// object. An empty function tests false, which brings back the default choice in createEngine.
Connection::EngineFactory& engineFactory() {
  static Connection::EngineFactory factory;
  return factory;
}

// A list shorter than index, a null or a text of blanks leaves that column open.
bool restricts(const QVariantList& restrictions, int index) {
  if (index >= restrictions.size()) return false;
  const QVariant& v = restrictions[index];
  return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty();
}

// A null cell compares as empty text. It cannot match, because restricts lets only non-blank
// restrictions get here.
bool sameText(const QVariant& a, const QVariant& b) {
  return a.toString().trimmed().compare(b.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

// Keeps the rows whose columns match the given restrictions (column index per restriction).
void applyRestrictions(EngineResult& result, const QVariantList& restrictions,
                       const std::vector<int>& columns) {
  std::vector<std::vector<QVariant>> kept;
  for (auto& row : result.rows) {
    bool ok = true;
    // r indexes the restrictions and columns[r] gives the cell to compare, so a row must be wide
    // enough for the highest index listed. The first mismatch ends the test of the row.
    for (size_t r = 0; r < columns.size() && ok; ++r)
      if (restricts(restrictions, int(r)))
        ok = sameText(row[size_t(columns[r])], restrictions[int(r)]);
    if (ok) kept.push_back(std::move(row));
  }
  result.rows = std::move(kept);
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
  ReadMemory::Forget(this);
  if (engine_) engine_->close();
}

void Connection::setEngineFactory(EngineFactory factory) { engineFactory() = std::move(factory); }

std::unique_ptr<Engine> Connection::createEngine(const QString& connectionString) {
  // An installed factory wins over the connection string, even for "sqlite". The result may be
  // null, which Open reports as a missing engine.
  if (engineFactory()) return engineFactory()(connectionString);
  if (isSqliteConnection(connectionString)) return std::make_unique<SqliteEngine>();
  return createOdbcEngine();
}

void Connection::clearErrors() {
  errors_.Clear();
  lastError_ = Error();
}

void Connection::fail(long number, const QString& source) {
  const EngineError e{number, errorText(number), 0, QString(), source};
  errors_.Add(e);
  // Number 0 means no error yet. Later failures join errors_ but do not replace the first one
  // until clearErrors runs.
  if (lastError_.Number() == 0) lastError_ = Error(e);
}

void Connection::record(const std::vector<EngineError>& errors) {
  errors_.Add(errors);
  if (lastError_.Number() == 0 && !errors.empty()) lastError_ = Error(errors.front());
}

// An engine that is present but has lost its server counts as closed: Open may then replace it,
// and Close drops it without an error.
int Connection::State() const { return engine_ && engine_->isOpen() ? adStateOpen : adStateClosed; }

bool Connection::requireOpen(long number) {
  if (State() == adStateOpen) return true;
  fail(number);
  return false;
}

bool Connection::Open(const QString& connectionString, const QString& user, const QString& password,
                      long) {
  clearErrors();
  if (State() == adStateOpen) {
    fail(adErrObjectOpen);
    return false;
  }
  // User and password go into this local text only. connectionString_ keeps what the caller
  // passed, so a later Open with an empty string must be given them again.
  QString text = connectionString.isEmpty() ? connectionString_ : connectionString;
  // Braced when need be, so that a ";" in them cannot end the value and add keys.
  if (!user.isEmpty()) text += QStringLiteral(";User ID=") + odbcValue(user);
  if (!password.isEmpty()) text += QStringLiteral(";Password=") + odbcValue(password);
  connectionString_ = connectionString.isEmpty() ? connectionString_ : connectionString;
  engine_.reset();
  if (text.trimmed().isEmpty()) {
    record({EngineError{adProviderError, QStringLiteral("No se indicó la cadena de conexión."), 0,
                        QString(), QStringLiteral("ADODB.Connection")}});
    return false;
  }
  std::unique_ptr<Engine> engine = createEngine(text);
  if (!engine) {
    record({EngineError{
        adProviderError,
        QStringLiteral("No hay un motor de base de datos disponible para esta conexión."), 0,
        QString(), QStringLiteral("ADODB.Connection")}});
    return false;
  }
  if (isolationLevel_ != adXactReadCommitted) engine->setIsolationLevel(isolationLevel_);
  std::vector<EngineError> errors;
  // Both tests are needed: an engine may return true and still not be open. One that fails without
  // giving a reason gets the general provider error, so the caller never sees a failure with empty
  // Errors.
  if (!engine->open(text, connectionTimeout_, errors) || !engine->isOpen()) {
    if (errors.empty())
      errors.push_back(
          EngineError{adProviderError, errorText(adProviderError), 0, QString(), engine->name()});
    record(errors);
    engine->close();
    return false;
  }
  // engine_ is set only after success. After a failed open it stays null, and a Close that follows
  // reports adErrObjectClosed.
  engine_ = std::move(engine);
  return true;
}

void Connection::setIsolationLevel(long level) {
  isolationLevel_ = level;
  if (engine_) engine_->setIsolationLevel(level);
}

void Connection::Close() {
  ReadMemory::Forget(this);
  clearErrors();
  if (State() != adStateOpen) {
    // A connection whose server went away still closes quietly.
    if (!engine_) fail(adErrObjectClosed);
    engine_.reset();
    return;
  }
  engine_->close();
  engine_.reset();
}

// Does not clear earlier errors; the caller does. On a closed connection the refusal is recorded
// and also put in the outcome, so that Execute leaves its recordset closed.
EngineOutcome Connection::run(const QString& text) {
  if (!requireOpen(adErrInvalidConnection)) {
    EngineOutcome out;
    out.errors.push_back(EngineError{adErrInvalidConnection, errorText(adErrInvalidConnection), 0,
                                     QString(), QStringLiteral("ADODB.Connection")});
    return out;
  }
  // Returned as a copy, since Execute moves the results out of what it gets. The engine and record
  // are both skipped.
  if (const EngineOutcome* kept = ReadMemory::Find(this, text)) return *kept;
  EngineOutcome out = engine_->execute(text, commandTimeout_);
  record(out.errors);
  ReadMemory::Ran(this, text, out);
  return out;
}

// Needs an open connection, as engine_ is used unchecked. When tooFew comes back true no error has
// been added for it here, so the caller has to report it or take another path.
EngineOutcome Connection::runMarked(const QString& text,
                                    const std::vector<tsql::MarkerValue>& values, bool& tooFew) {
  tooFew = false;
  // What a pass remembers is kept by the text with its values written in.
  std::optional<QString> written;
  // The marked text alone would be the same key for different values. "id = ?" with 5 is
  // remembered as "id = 5", while the engine still gets the text with its markers.
  if (ReadMemory::Active()) {
    written = tsql::writeMarkers(text, tsql::markerPositions(text), values);
    tooFew = !written;
    if (!written) return EngineOutcome();
    if (const EngineOutcome* kept = ReadMemory::Find(this, *written)) return *kept;
  }
  EngineOutcome out;  // the caller runs it only on an open connection
  tooFew = !engine_->executeMarked(text, values, commandTimeout_, out);
  record(out.errors);
  if (written) ReadMemory::Ran(this, *written, out);
  return out;
}

RecordsetPtr Connection::Execute(const QString& text, long* recordsAffected, long options) {
  clearErrors();
  if (recordsAffected) *recordsAffected = -1;
  EngineOutcome out = run(text);
  if (recordsAffected) *recordsAffected = long(out.recordsAffected);
  // adOptionUnspecified is -1, with every bit set, so it would pass the bit test if it were not
  // excluded first. With adExecuteNoRecords a failure also returns nullptr and shows only in
  // Errors.
  if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return nullptr;
  auto rs = std::make_shared<Recordset>();
  // After an error the recordset is returned unattached. weak_from_this().lock() gives null for a
  // connection no shared_ptr owns, where shared_from_this() would throw.
  if (out.errors.empty())
    rs->attach(weak_from_this().lock(), text, std::move(out.results), adOpenForwardOnly,
               adLockReadOnly);
  return rs;
}

RecordsetPtr Connection::OpenSchema(int schema, const QVariantList& restrictions) {
  clearErrors();
  auto rs = std::make_shared<Recordset>();
  if (!requireOpen(adErrObjectClosed)) return rs;
  std::vector<EngineError> errors;
  EngineResult result;
  // The table name, at index 2, goes to the engine to narrow the query, and applyRestrictions then
  // checks all four columns. Index 3 is the table type for tables and the column name for columns.
  // Another schema value gets an error and a closed recordset.
  if (schema == adSchemaTables) {
    result = engine_->tables(
        restricts(restrictions, 2) ? restrictions[2].toString().trimmed() : QString(), errors);
    applyRestrictions(result, restrictions, {0, 1, 2, 3});
  } else if (schema == adSchemaColumns) {
    result = engine_->columns(
        restricts(restrictions, 2) ? restrictions[2].toString().trimmed() : QString(), errors);
    applyRestrictions(result, restrictions, {0, 1, 2, 3});
  } else {
    errors.push_back(EngineError{
        -2146825037,
        QStringLiteral("Object or provider is not capable of performing requested operation."), 0,
        QString(), QStringLiteral("ADODB.Connection")});
  }
  record(errors);
  if (errors.empty()) {
    std::vector<EngineResult> results;
    results.push_back(std::move(result));
    rs->attach(weak_from_this().lock(), QString(), std::move(results), adOpenStatic,
               adLockReadOnly);
  }
  return rs;
}

long Connection::BeginTrans() {
  Execute(QStringLiteral("BEGIN TRANSACTION"), nullptr, adExecuteNoRecords);
  // Read after the statement, so a nested begin returns the deeper level; 0 when the connection is
  // closed.
  return tranCount();
}

void Connection::CommitTrans() {
  Execute(QStringLiteral("COMMIT TRANSACTION"), nullptr, adExecuteNoRecords);
}

void Connection::RollbackTrans() {
  Execute(QStringLiteral("ROLLBACK TRANSACTION"), nullptr, adExecuteNoRecords);
}

QString Connection::Provider() const {
  const QString p = ado::ConnectionString(connectionString_).value({"Provider"});
  return p.isEmpty() ? QStringLiteral("MSDASQL") : p;
}

QString Connection::DefaultDatabase() const {
  // The open engine is asked because setDefaultDatabase may have moved it away from the database
  // named in the string. When closed, "Database" wins over "Initial Catalog" wherever each stands.
  if (State() == adStateOpen) return engine_->defaultDatabase();
  return ado::ConnectionString(connectionString_).value({"Database", "Initial Catalog"});
}

bool Connection::setDefaultDatabase(const QString& name) {
  clearErrors();
  if (!requireOpen(adErrObjectClosed)) return false;
  std::vector<EngineError> errors;
  const bool ok = engine_->setDefaultDatabase(name, errors);
  record(errors);
  // An error reported along with a true result still counts as failure.
  return ok && errors.empty();
}

int Connection::tranCount() const { return State() == adStateOpen ? engine_->tranCount() : 0; }

}  // namespace ado
