#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>

#include "platform/tsql/BatchCache.h"
#include "platform/tsql/Collation.h"
#include "platform/tsql/Dates.h"
#include "platform/tsql/Functions.h"
#include "platform/tsql/MarkedCache.h"
#include "platform/tsql/SchemaCache.h"
#include "platform/tsql/StatementCache.h"
#include "platform/tsql/Template.h"
#include "platform/tsql/Translator.h"

namespace tsql {

namespace {

struct Engine {
  explicit Engine(sqlite3* connection)
      : db(connection),
        schema(connection),
        lookup([this](const QString& name) { return schema.translatorInfo(name); }),
        translations(lookup),
        statements(connection) {}
  sqlite3* db = nullptr;
  RuntimeState state;
  SchemaCache schema;
  SchemaLookup lookup;
  BatchCache translations;
  StatementCache statements;
  MarkedCache marked;
  QHash<qint64, QVariant> dates;  // stored moments read before, by momentKey
  static constexpr int kMaxDates = 8192;

  void forgetSchema() {
    schema.forget();
    translations.clear();
    statements.clear();
    marked.clear();
  }
  // Another connection (or SQL outside run()) may have changed the schema.
  bool checkSchema() {
    if (!schema.changed()) return false;
    translations.clear();
    statements.clear();
    marked.clear();
    return true;
  }
  // A stored date (UTF-8) as a QDateTime; a text that is none stays text.
  QVariant storedDateValue(const char* text, int size);
};

// A moment as the digits of its stored form, yyyyMMddhhmmsszzz.
qint64 momentKey(QDate date, QTime time) {
  return ((((qint64(date.year()) * 100 + date.month()) * 100 + date.day()) * 100 + time.hour()) *
              100 +
          time.minute()) *
             100000 +
         time.second() * 1000 + time.msec();
}

// The same key read straight from stored text ("2026-12-20 10:30:00.000"); -1 when the text
// is not in that form.
qint64 momentKey(const char* p, int n) {
  if (n != 23 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':' ||
      p[19] != '.')
    return -1;
  qint64 key = 0;
  for (int i = 0; i < 23; ++i) {
    if (i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19) continue;
    if (p[i] < '0' || p[i] > '9') return -1;
    key = key * 10 + (p[i] - '0');
  }
  return key;
}

QVariant Engine::storedDateValue(const char* text, int size) {
  // A local QDateTime asks the C library for the time zone (mktime, and a stat of
  // /etc/localtime) each time one is made: the same moment is made once and shared.
  const qint64 known = momentKey(text, size);
  if (known >= 0)
    if (auto it = dates.constFind(known); it != dates.cend()) return *it;
  const QString s = QString::fromUtf8(text, size);
  QDate date;
  QTime time;
  if (!readStored(s, date, time) && !readStored(storedDate(s), date, time)) return s;
  if (dates.size() >= kMaxDates) dates.clear();
  return *dates.insert(momentKey(date, time), QDateTime(date, time));
}

// What a batch does to the database, for the transaction it runs in.
struct BatchShape {
  bool writes = false;        // a statement changes rows or the schema
  bool transactions = false;  // the batch begins, commits or rolls back itself
};

void shapeOf(const std::vector<Statement>& list, BatchShape& shape) {
  for (const Statement& st : list) {
    if (st.kind == Statement::Kind::Begin || st.kind == Statement::Kind::Commit ||
        st.kind == Statement::Kind::Rollback)
      shape.transactions = true;
    shape.writes = shape.writes || st.changesRows || st.ddl;
    shapeOf(st.body, shape);
    shapeOf(st.elseBody, shape);
  }
}

struct Runner {
  Engine& d;
  BatchOutcome& out;
  bool schemaMoved = false;  // DDL ran earlier in this batch: translate again before running
  bool implicit = false;     // the batch runs in a transaction of its own
  ValueForms* forms = nullptr;

  bool failSqlite(const Statement& st) {
    out.failure = Failure{false, sqlite3_extended_errcode(d.db),
                          QString::fromUtf8(sqlite3_errmsg(d.db)), st.source};
    // SQLite may have rolled the whole transaction back (disk full, busy): say so in the count.
    if (d.state.tranCount > 0 && sqlite3_get_autocommit(d.db)) d.state.tranCount = 0;
    return false;
  }

  bool failText(const Statement& st, const QString& message) {
    out.failure = Failure{false, 0, message, st.source};
    return false;
  }

  bool exec(const Statement& st, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(d.db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK || failSqlite(st);
  }

  bool refresh(Statement& st) {
    if (!schemaMoved) return true;
    if (auto e = retranslate(st, d.lookup)) {
      out.failure = Failure{true, 0, e->message, e->statement};
      return false;
    }
    return true;
  }

  // A write batch outside a transaction runs in one of its own, begun with the write lock so
  // that its reads and writes cannot interleave with another station's: an
  // "IF NOT EXISTS (SELECT ...) INSERT" from two stations adds one row, and waits instead of
  // failing. What ran before a failing statement is kept, as statement by statement.
  bool beginImplicit(const Statement& first) {
    if (!exec(first, "BEGIN IMMEDIATE")) return false;
    implicit = true;
    return true;
  }

  void endImplicit(const Statement& first) {
    if (!implicit || sqlite3_get_autocommit(d.db)) return;
    const std::optional<Failure> earlier = out.failure;
    if (exec(first, "COMMIT")) return;
    // The commit itself was refused: nothing of the batch stays, and the batch says so.
    sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (earlier) out.failure = earlier;
  }

  bool runAll(std::vector<Statement>& list) {
    for (Statement& st : list)
      if (!runOne(st)) return false;
    return true;
  }

  bool runOne(Statement& st) {
    switch (st.kind) {
      case Statement::Kind::Nothing:
        return true;
      case Statement::Kind::Block:
        return runAll(st.body);
      case Statement::Kind::Begin:
        // Take the write lock now: a read before the first write could not wait for it later.
        if (d.state.tranCount == 0 && sqlite3_get_autocommit(d.db) && !exec(st, "BEGIN IMMEDIATE"))
          return false;
        ++d.state.tranCount;
        return true;
      case Statement::Kind::Commit:
        if (d.state.tranCount == 0)
          return failText(st, QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la "
                                             "correspondiente BEGIN TRANSACTION."));
        if (d.state.tranCount == 1 && !sqlite3_get_autocommit(d.db) && !exec(st, "COMMIT"))
          return false;
        --d.state.tranCount;
        return true;
      case Statement::Kind::Rollback:
        if (d.state.tranCount == 0)
          return failText(st, QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la "
                                             "correspondiente BEGIN TRANSACTION."));
        d.state.tranCount = 0;
        if (!sqlite3_get_autocommit(d.db)) return exec(st, "ROLLBACK");
        return true;
      case Statement::Kind::If: {
        if (!refresh(st)) return false;
        ResultSet rs;
        if (!query(st, rs)) return false;
        const bool yes = !rs.rows.empty() && rs.rows[0][0].toLongLong() == 1;
        return runAll(yes ? st.body : st.elseBody);
      }
      case Statement::Kind::Sql:
        return refresh(st) && runSql(st);
    }
    return true;
  }

  // given: the statement already prepared and bound (it is released here).
  bool runSql(const Statement& st, sqlite3_stmt* given = nullptr) {
    ResultSet rs;
    if (!query(st, rs, given)) return false;
    if (!rs.columns.empty()) {
      d.state.rowCount = qlonglong(rs.rows.size());
      out.results.push_back(std::move(rs));
    }
    if (st.changesRows) {
      out.recordsAffected = sqlite3_changes64(d.db);
      d.state.rowCount = out.recordsAffected;
      if (st.insertsIdentity && out.recordsAffected > 0) {
        d.state.identity = sqlite3_last_insert_rowid(d.db);
        d.state.hasIdentity = true;
      }
    }
    if (st.ddl) {
      d.forgetSchema();
      schemaMoved = true;
    }
    return true;
  }

  // A statement made from a template runs from the connection's prepared statements with
  // its literals bound. The names of its columns matter where its rows are the caller's.
  sqlite3_stmt* cachedStatement(const Statement& st) {
    if (schemaMoved) return nullptr;
    const Origin* origin = d.translations.originOf(st);
    const bool names = st.kind == Statement::Kind::Sql && !st.changesRows;
    return origin ? d.statements.bound(*origin, st.sql, names) : nullptr;
  }

  bool prepare(const Statement& st, sqlite3_stmt*& stmt) {
    const QByteArray sql = st.sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK)
      return failSqlite(st);
    // SQLite stops at a NUL: what it left unread must not be dropped from the statement.
    for (const char* p = tail; p && p < sql.constData() + sql.size(); ++p) {
      if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ';') continue;
      sqlite3_finalize(stmt);
      stmt = nullptr;
      return failText(st, QStringLiteral("El texto de la instrucción tiene caracteres que el "
                                         "motor integrado no lee."));
    }
    return true;
  }

  bool query(const Statement& st, ResultSet& rs, sqlite3_stmt* given = nullptr) {
    sqlite3_stmt* stmt = given ? given : cachedStatement(st);
    const bool cached = stmt != nullptr;
    if (!cached && !prepare(st, stmt)) return false;
    if (!stmt) return true;
    const bool ok = read(st, stmt, rs);
    if (cached)
      d.statements.release(stmt);
    else
      sqlite3_finalize(stmt);
    return ok;
  }

  // Appends the value of column i, built in place in the row.
  void append(std::vector<QVariant>& row, sqlite3_stmt* stmt, int i, bool date,
              const ValueForm& form) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_column_int64(stmt, i);
        switch (form.integer) {
          case ValueForm::Integer::Int:
            row.emplace_back(int(v));
            return;
          case ValueForm::Integer::Double:
            row.emplace_back(double(v));
            return;
          case ValueForm::Integer::Bool:
            row.emplace_back(v != 0);
            return;
          case ValueForm::Integer::LongLong:
            row.emplace_back(v);
            return;
        }
        return;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, i);
        if (form.realAsBool)
          row.emplace_back(v != 0);
        else
          row.emplace_back(v);
        return;
      }
      case SQLITE_BLOB:
        row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                    sqlite3_column_bytes(stmt, i)));
        return;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        const int size = sqlite3_column_bytes(stmt, i);
        if (date) {
          row.push_back(d.storedDateValue(text, size));
          return;
        }
        QString s = QString::fromUtf8(text, size);
        if (s.size() < form.padTo) s = s.leftJustified(form.padTo, QLatin1Char(' '));
        row.emplace_back(std::move(s));
        return;
      }
      default:
        row.emplace_back();
        return;
    }
  }

  bool read(const Statement& st, sqlite3_stmt* stmt, ResultSet& rs) {
    const int ncol = sqlite3_column_count(stmt);
    const bool inferred = int(st.columnKinds.size()) == ncol;
    for (int i = 0; i < ncol; ++i) {
      Column c;
      c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
      if (const char* dt = sqlite3_column_decltype(stmt, i)) c.declType = QString::fromUtf8(dt);
      if (const char* tb = sqlite3_column_table_name(stmt, i)) c.table = QString::fromUtf8(tb);
      c.kind = kindOfDeclaredType(c.declType);
      if (c.kind == ColumnKind::Unknown && inferred) c.kind = st.columnKinds[i];
      rs.columns.push_back(std::move(c));
    }
    std::vector<bool> dates(size_t(ncol), false);
    for (int i = 0; i < ncol; ++i) dates[size_t(i)] = rs.columns[i].kind == ColumnKind::DateTime;
    std::vector<ValueForm> shapes(static_cast<size_t>(ncol));
    if (forms) forms->decide(rs.columns, shapes);
    shapes.resize(size_t(ncol));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::vector<QVariant>& row = rs.rows.emplace_back();
      row.reserve(size_t(ncol));
      for (int i = 0; i < ncol; ++i) append(row, stmt, i, dates[size_t(i)], shapes[size_t(i)]);
    }
    return rc == SQLITE_DONE || failSqlite(st);
  }
};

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

// A text holding what a literal key or a template uses is translated plainly.
bool plainText(const QString& value) {
  for (QChar c : value) {
    const char16_t u = c.unicode();
    if ((u >= 1 && u <= 3) || (u >= detail::kMark && u <= detail::kAsSource)) return true;
  }
  return false;
}

bool bindPlan(Engine& d, const MarkedPlan& plan, const std::vector<MarkerValue>& values) {
  for (size_t k = 0; k < plan.sources.size(); ++k) {
    const MarkedPlan::Source& src = plan.sources[k];
    const int index = int(k) + 1;
    if (src.marker < 0) {
      const bool ok = src.string ? d.statements.bindText(plan.stmt, index, src.how, src.written)
                                 : src.how == detail::kAsWritten &&
                                       d.statements.bindNumber(plan.stmt, index, src.written);
      if (!ok) return false;
      continue;
    }
    const MarkerValue& v = values[size_t(src.marker)];
    switch (v.kind) {
      case MarkerValue::Kind::Text:
      case MarkerValue::Kind::National:
        if (plainText(v.text) || !d.statements.bindKeptText(plan.stmt, index, src.how, v.text))
          return false;
        break;
      case MarkerValue::Kind::Integer:
      case MarkerValue::Kind::Decimal:
        if (src.how != detail::kAsWritten || !d.statements.bindNumber(plan.stmt, index, v.text))
          return false;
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
             ValueForms* forms, BatchOutcome& out) {
  if (!bindPlan(d, plan, values)) {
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
  r.runSql(plan.statement, plan.stmt);
  if (implicit) r.endImplicit(plan.statement);
  return true;
}

}  // namespace

struct Session::Impl : Engine {
  using Engine::Engine;
};

Session::Session(sqlite3* db) : d(new Impl(db)) {
  registerCollation(db);
  registerFunctions(db, &d->state);
}

Session::~Session() { delete d; }

int Session::tranCount() const { return d->state.tranCount; }
long long Session::lastIdentity() const { return d->state.identity; }
void Session::schemaChanged() { d->forgetSchema(); }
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

std::optional<BatchOutcome> Session::runMarked(const QString& text,
                                               const std::vector<MarkerValue>& values,
                                               ValueForms* forms) {
  d->checkSchema();
  MarkedCache::Text& entry = d->marked.text(text);
  const std::vector<qsizetype> positions = entry.positions;
  if (values.size() < positions.size()) return std::nullopt;
  const QByteArray signature = MarkedCache::signature(values, positions.size());
  auto it = entry.plans.find(signature);
  if (it != entry.plans.end() && it->usable && it->generation == d->statements.generation()) {
    BatchOutcome out;
    if (runPlan(*d, *it, values, forms, out)) {
      if (out.failure && out.failure->statement.isEmpty()) {
        // The statement is named as the text with its values written in.
        std::vector<Statement> statements;
        const QString written = *writeMarkers(text, positions, values);
        if (!d->translations.translate(written, statements) && !statements.empty())
          out.failure->statement = statements.front().source;
      }
      return out;
    }
    return run(*writeMarkers(text, positions, values), forms);
  }
  std::vector<Range> ranges;
  const QString written = *writeMarkers(text, positions, values, &ranges);
  if (it == entry.plans.end() || it->generation != d->statements.generation()) {
    MarkedPlan plan = planFor(*d, written, values, ranges);
    d->marked.added();
    d->marked.text(text).plans.insert(signature, std::move(plan));
  }
  return run(written, forms);
}

}  // namespace tsql
