#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/tsql/SessionRunner.h"
#include "platform/tsql/Template.h"

namespace tsql {

using detail::Engine;
using detail::Runner;

namespace {

// The plan of a text with markers for values of these kinds, from the translation of the
// text with them written in (written) as its first run makes it.
MarkedPlan planFor(Engine& d, const QString& written, const std::vector<MarkerValue>& values,
                   const std::vector<Range>& ranges) {
  MarkedPlan plan;
  std::vector<Statement> statements;
  if (d.translations.translate(written, statements) || statements.size() != 1) return plan;
  const Statement& st = statements.front();
  const Origin* origin = d.translations.originOf(st);
  // Only a statement made from a template of the whole text has its literals where they
  // were written.
  if (st.kind != Statement::Kind::Sql || st.ddl || !origin || origin->text != &written) return plan;
  const StatementCache::Entry& e = d.statements.entry(origin->templ->sql, st.sql, !st.changesRows);
  if (!e.stmt ||
      !MarkedCache::mapSources(e.params, *origin->scan, written, values, ranges, plan.sources))
    return plan;
  plan.usable = true;
  plan.stmt = e.stmt;
  plan.generation = d.statements.generation();
  plan.statement.kind = st.kind;
  plan.statement.columnKinds = st.columnKinds;
  plan.statement.changesRows = st.changesRows;
  plan.statement.insertsIdentity = st.insertsIdentity;
  return plan;
}

// A text holding what a literal key or a template uses is translated plainly. Every bound
// text is looked at: four characters at a time while none is below 4 or from U+8000 up (the
// marks are U+E000 on), then one pass without a branch for each character.
bool plainText(const QString& value) {
  const char16_t* u = reinterpret_cast<const char16_t*>(value.constData());
  const qsizetype n = value.size();
  constexpr quint64 kUnos = 0x0001000100010001ULL, kAltos = 0x8000800080008000ULL;
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    quint64 x;
    std::memcpy(&x, u + i, sizeof x);
    // Without a high bit in any lane, a lane below 4 is the only one the subtraction turns
    // high.
    if ((x & kAltos) || ((x - 4 * kUnos) & kAltos)) break;
  }
  bool found = false;
  for (; i < n; ++i)
    found |= (char16_t(u[i] - 1) < 3) |
             (char16_t(u[i] - detail::kMark) <= detail::kAsSource - detail::kMark);
  return found;
}

// Every slot is bound through the statement's held values: a slot whose value is the one it
// holds from the run before is left as it is.
bool bindPlan(Engine& d, const MarkedPlan& plan, const std::vector<MarkerValue>& values) {
  StatementCache& cache = d.statements;
  StatementCache::Held& held = cache.held(plan.stmt);
  for (size_t k = 0; k < plan.sources.size(); ++k) {
    const MarkedPlan::Source& src = plan.sources[k];
    const int index = int(k) + 1;
    if (src.marker < 0) {
      if (src.string) {
        if (!StatementCache::holds(held, index, 't', src.how, false, src.written) &&
            !cache.bindHeldText(plan.stmt, held, index, src.how, src.written))
          return false;
      } else if (src.how != detail::kAsWritten ||
                 (!StatementCache::holds(held, index, 'i', src.how, false, src.written) &&
                  !cache.bindHeldNumber(plan.stmt, held, index, false, src.written))) {
        return false;
      }
      continue;
    }
    const MarkerValue& v = values[size_t(src.marker)];
    switch (v.kind) {
      case MarkerValue::Kind::Text:
      case MarkerValue::Kind::National:
        if (StatementCache::holds(held, index, 't', src.how, false, v.text)) break;
        if (plainText(v.text) || !cache.bindHeldText(plan.stmt, held, index, src.how, v.text))
          return false;
        break;
      case MarkerValue::Kind::Integer:
      case MarkerValue::Kind::Decimal:
        if (src.how != detail::kAsWritten) return false;
        if (StatementCache::holds(held, index, 'i', src.how, v.negative, v.text)) break;
        if (!cache.bindHeldNumber(plan.stmt, held, index, v.negative, v.text)) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

// Runs a usable plan as run() would run its text; false when the text must run instead
// (nothing of it has run then).
bool runPlan(Engine& d, const MarkedPlan& plan, const std::vector<MarkerValue>& values,
             ValueForms* forms, bool waiting, BatchOutcome& out) {
  if (!bindPlan(d, plan, values)) {
    d.statements.forgetHeld(plan.stmt);
    d.statements.release(plan.stmt);
    return false;
  }
  Runner r{d, out};
  r.forms = forms;
  const bool implicit =
      plan.statement.changesRows && d.state.tranCount == 0 && sqlite3_get_autocommit(d.db);
  if (implicit && !r.beginImplicit(plan.statement)) {
    d.statements.release(plan.stmt);
    return true;
  }
  // Another station may have changed the schema while this one waited for the lock: the
  // statement is gone with the old schema.
  if (implicit && d.checkSchema()) {
    sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  r.settling = waiting && !implicit;
  r.runSql(plan.statement, plan.stmt);
  if (implicit) r.endImplicit(plan.statement);
  // A read that met another station's DDL, or failed before it could tell, runs as text.
  if (r.settling && out.failure && !r.stale) r.stale = d.checkSchema();
  if (r.stale) {
    d.forgetTranslations();
    out = BatchOutcome();
    return false;
  }
  return true;
}

}  // namespace

std::optional<BatchOutcome> Session::runMarked(const QString& text,
                                               const std::vector<MarkerValue>& values,
                                               ValueForms* forms) {
  // Outside a transaction a read's plan leaves the check to its first step (run() makes its
  // own).
  const bool waiting = d->schema.canWait();
  if (!waiting) d->checkSchema();
  MarkedCache::Text& entry = d->marked.text(text);
  const size_t markers = entry.positions.size();
  if (values.size() < markers) return std::nullopt;
  const QByteArray& signature = d->marked.signature(values, markers);
  auto it = entry.plans.find(signature);
  if (it != entry.plans.end() && it->usable && it->generation == d->statements.generation()) {
    BatchOutcome out;
    const bool ran = runPlan(*d, *it, values, forms, waiting, out);
    // The run may have found the schema changed and forgotten the entry.
    const std::vector<qsizetype>& positions = d->marked.text(text).positions;
    if (!ran) return run(*writeMarkers(text, positions, values), forms);
    if (out.failure && out.failure->statement.isEmpty()) {
      // The statement is named as the text with its values written in.
      std::vector<Statement> statements;
      const QString written = *writeMarkers(text, positions, values);
      if (!d->translations.translate(written, statements) && !statements.empty())
        out.failure->statement = statements.front().source;
    }
    return out;
  }
  std::vector<Range> ranges;
  const QString written = *writeMarkers(text, entry.positions, values, &ranges);
  if (it == entry.plans.end() || it->generation != d->statements.generation()) {
    const QByteArray key = signature;
    MarkedPlan plan = planFor(*d, written, values, ranges);
    d->marked.added();
    d->marked.text(text).plans.insert(key, std::move(plan));
  }
  return run(written, forms);
}

}  // namespace tsql
