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

BatchOutcome Session::run(const QString& batch, ValueForms* forms) {
  BatchOutcome out;
  std::vector<Statement> statements;
  auto translated = [&] {
    d->checkSchema();
    statements.clear();
    if (auto error = d->translations.translate(batch, statements)) {
      out.failure = Failure{true, 0, error->message, error->statement};
      return false;
    }
    return true;
  };
  if (!translated()) return out;
  Runner r{*d, out};
  r.forms = forms;
  BatchShape shape;
  shapeOf(statements, shape);
  const bool implicit = shape.writes && !shape.transactions && !statements.empty() &&
                        d->state.tranCount == 0 && sqlite3_get_autocommit(d->db);
  if (implicit && !r.beginImplicit(statements.front())) return out;
  // Another station may have changed the schema while this one waited for the lock.
  if (implicit && d->checkSchema() && !translated()) {
    sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return out;
  }
  r.runAll(statements);
  if (implicit) r.endImplicit(statements.front());
  return out;
}

}  // namespace tsql
