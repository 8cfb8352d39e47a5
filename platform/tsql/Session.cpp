#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include "platform/tsql/Collation.h"
#include "platform/tsql/Functions.h"
#include "platform/tsql/SessionRunner.h"

namespace tsql {

using detail::BatchShape;
using detail::Runner;
using detail::shapeOf;

Session::Session(sqlite3* db) : d(new Impl(db)) {
  registerCollation(db);
  registerFunctions(db, &d->state);
}

Session::~Session() { delete d; }

int Session::tranCount() const { return d->state.tranCount; }
long long Session::lastIdentity() const { return d->state.identity; }
void Session::schemaChanged() { d->forgetSchema(); }
void Session::checkSchema() { d->checkSchema(true); }
const TableColumns* Session::tableColumns(const QString& table) { return d->schema.columns(table); }

namespace {

// A batch's first read that finds another station's DDL sends the batch back to be
// translated again; after this many the check is made before the batch.
constexpr int kLateChecks = 3;

BatchOutcome runOnce(detail::Engine& d, const QString& batch, ValueForms* forms, bool mayWait,
                     bool& stale) {
  BatchOutcome out;
  std::vector<Statement> statements;
  // Outside a transaction the version is read only in a read of the file: a batch that only
  // reads leaves the check to its first statement, a write batch to its BEGIN IMMEDIATE.
  bool waiting = mayWait && d.schema.canWait();
  auto translated = [&] {
    if (!waiting) d.checkSchema();
    statements.clear();
    out.failure.reset();
    if (auto error = d.translations.translate(batch, statements)) {
      out.failure = Failure{true, 0, error->message, error->statement};
      return false;
    }
    return true;
  };
  if (!translated()) {
    // It may have failed against another station's old columns.
    if (!waiting) return out;
    waiting = false;
    if (!translated()) return out;
  }
  Runner r{d, out};
  r.forms = forms;
  BatchShape shape;
  shapeOf(statements, shape);
  const bool implicit = shape.writes && !shape.transactions && !statements.empty() &&
                        d.state.tranCount == 0 && sqlite3_get_autocommit(d.db);
  if (waiting && !implicit && (shape.writes || shape.transactions)) {
    waiting = false;
    if (d.checkSchema() && !translated()) return out;
  }
  if (implicit && !r.beginImplicit(statements.front())) return out;
  // Another station may have changed the schema while this one waited for the lock.
  if (implicit && d.checkSchema() && !translated()) {
    sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return out;
  }
  r.settling = waiting && !implicit;
  r.runAll(statements);
  if (implicit) r.endImplicit(statements.front());
  // A statement may have failed against columns the schema no longer has.
  if (r.settling && out.failure && !r.stale) r.stale = d.checkSchema();
  if (r.stale) d.forgetTranslations();
  stale = r.stale;
  return out;
}

}  // namespace

BatchOutcome Session::run(const QString& batch, ValueForms* forms) {
  for (int late = kLateChecks;; --late) {
    bool stale = false;
    BatchOutcome out = runOnce(*d, batch, forms, late > 0, stale);
    if (!stale) return out;
  }
}

}  // namespace tsql
