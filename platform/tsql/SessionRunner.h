#pragma once
// What a session keeps for its connection and the runner of a batch's statements, shared by
// the plain and the marked runs.

#include <sqlite3.h>

#include <QHash>
#include <QVariant>

#include <cstring>
#include <string>

#include "platform/tsql/BatchCache.h"
#include "platform/tsql/Functions.h"
#include "platform/tsql/MarkedCache.h"
#include "platform/tsql/SchemaCache.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/StatementCache.h"
#include "platform/tsql/Translator.h"

namespace tsql {

namespace detail {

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
  // The columns of the statement cache's statements as SQLite describes them, read once for
  // each: a statement lives (and its pointer means it) while the cache's generation stays,
  // and its columns change only when SQLite prepares it again (another station's DDL).
  struct KnownColumns {
    unsigned generation = 0;
    int reprepared = 0;
    std::vector<Column> columns;
    quint64 shape = 0;              // ResultSet::shape
    std::vector<ColumnKind> kinds;  // the columns' kinds the shape stands for
    // The forms a caller decided for them, and which caller.
    const ValueForms* decidedBy = nullptr;
    std::vector<ValueForm> forms;
  };
  QHash<const sqlite3_stmt*, KnownColumns> columnsOf;
  quint64 shapes = 0;  // the last shape given
  static constexpr int kMaxColumnsOf = 512;
  // The columns of stmt as SQLite describes them: in own, or, for a cached statement, kept.
  const std::vector<Column>& describedColumns(sqlite3_stmt* stmt, bool cached,
                                              std::vector<Column>& own, KnownColumns** known);

  void forgetSchema() {
    schema.forget();
    forgetTranslations();
  }
  void forgetTranslations() {
    translations.clear();
    statements.clear();
    marked.clear();
  }
  // Another connection (or SQL outside run()) may have changed the schema.
  bool checkSchema(bool now = false) {
    if (!schema.changed(now)) return false;
    forgetTranslations();
    return true;
  }
  // A stored date (UTF-8) as a QDateTime; a text that is none stays text.
  QVariant storedDateValue(const char* text, int size);
};

// What a batch does to the database, for the transaction it runs in.
struct BatchShape {
  bool writes = false;        // a statement changes rows or the schema
  bool transactions = false;  // the batch begins, commits or rolls back itself
};
void shapeOf(const std::vector<Statement>& list, BatchShape& shape);

struct Runner {
  Engine& d;
  BatchOutcome& out;
  bool schemaMoved = false;  // DDL ran earlier in this batch: translate again before running
  bool implicit = false;     // the batch runs in a transaction of its own
  ValueForms* forms = nullptr;
  // The batch only reads and was translated before the schema check, which its first read
  // makes (settle()); stale: that read found the schema changed, and nothing it read stands.
  bool settling = false;
  bool stale = false;

  bool settle() {
    if (!settling) return true;
    const std::optional<bool> moved = d.schema.settle();
    if (!moved) return true;  // the check waits for the next statement
    settling = false;
    stale = *moved;
    return !stale;
  }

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
    const bool ok = read(st, stmt, rs, cached);
    if (cached)
      d.statements.release(stmt);
    else
      sqlite3_finalize(stmt);
    return ok;
  }

  // The text a column gave in the row before: a master's rows repeat most of their texts
  // (units, flags, blanks), and the same bytes share the text made for them instead of
  // converting and allocating it again. A column whose texts keep changing stops looking.
  struct LastText {
    std::string bytes;
    QString value;
    int misses = 0;
    static constexpr int kGiveUp = 8;
    bool looking() const { return misses < kGiveUp; }
  };

  QString text(const char* utf8, int size, const ValueForm& form, LastText& last) {
    if (last.looking()) {
      if (!last.value.isNull() && size_t(size) == last.bytes.size() &&
          std::memcmp(utf8, last.bytes.data(), size_t(size)) == 0) {
        last.misses = 0;
        return last.value;
      }
      ++last.misses;
    }
    QString s = QString::fromUtf8(utf8, size);
    if (s.size() < form.padTo) s = s.leftJustified(form.padTo, QLatin1Char(' '));
    if (last.looking()) {
      last.bytes.assign(utf8, size_t(size));
      last.value = s;
    }
    return s;
  }

  // Appends the value of column i, built in place in the row. The column's value is taken
  // once and read from there: each sqlite3_column_* call looks the column up again.
  void append(std::vector<QVariant>& row, sqlite3_stmt* stmt, int i, bool date,
              const ValueForm& form, LastText& last) {
    sqlite3_value* value = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(value)) {
      case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_value_int64(value);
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
        const double v = sqlite3_value_double(value);
        if (form.realAsBool)
          row.emplace_back(v != 0);
        else
          row.emplace_back(v);
        return;
      }
      case SQLITE_BLOB: {
        const void* bytes = sqlite3_value_blob(value);
        row.emplace_back(QByteArray(static_cast<const char*>(bytes), sqlite3_value_bytes(value)));
        return;
      }
      case SQLITE_TEXT: {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int size = sqlite3_value_bytes(value);
        if (date) {
          row.push_back(d.storedDateValue(utf8, size));
          return;
        }
        row.emplace_back(text(utf8, size, form, last));
        return;
      }
      default:
        row.emplace_back();
        return;
    }
  }

  // cached: stmt is one of the statement cache's.
  bool read(const Statement& st, sqlite3_stmt* stmt, ResultSet& rs, bool cached = false) {
    std::vector<Column> own;
    Engine::KnownColumns* known = nullptr;
    const std::vector<Column>& described = d.describedColumns(stmt, cached, own, &known);
    if (&described == &own)
      rs.columns = std::move(own);
    else
      rs.columns = described;
    const int ncol = int(rs.columns.size());
    if (int(st.columnKinds.size()) == ncol)
      for (int i = 0; i < ncol; ++i)
        if (rs.columns[i].kind == ColumnKind::Unknown) rs.columns[i].kind = st.columnKinds[i];
    // The kinds the translation adds come with the text: the shape stands for the first
    // ones given, and another text of the statement with other kinds has none.
    if (known) {
      if (known->kinds.empty())
        for (const Column& c : rs.columns) known->kinds.push_back(c.kind);
      bool same = known->kinds.size() == size_t(ncol);
      for (int i = 0; same && i < ncol; ++i) same = known->kinds[size_t(i)] == rs.columns[i].kind;
      if (same) rs.shape = known->shape;
    }
    std::vector<bool> dates(size_t(ncol), false);
    for (int i = 0; i < ncol; ++i) dates[size_t(i)] = rs.columns[i].kind == ColumnKind::DateTime;
    std::vector<ValueForm> decided;
    const std::vector<ValueForm>* shapes = &decided;
    if (forms && rs.shape != 0 && known->decidedBy == forms) {
      shapes = &known->forms;
    } else {
      decided.resize(size_t(ncol));
      if (forms) forms->decide(rs.columns, decided);
      decided.resize(size_t(ncol));
      if (forms && rs.shape != 0) {
        known->decidedBy = forms;
        known->forms = decided;
      }
    }
    std::vector<LastText> last(static_cast<size_t>(ncol));
    int rc = sqlite3_step(stmt);
    if ((rc == SQLITE_ROW || rc == SQLITE_DONE) && !settle()) return false;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
      std::vector<QVariant>& row = rs.rows.emplace_back();
      row.reserve(size_t(ncol));
      for (int i = 0; i < ncol; ++i)
        append(row, stmt, i, dates[size_t(i)], (*shapes)[size_t(i)], last[size_t(i)]);
    }
    return rc == SQLITE_DONE || failSqlite(st);
  }
};

}  // namespace detail

struct Session::Impl : detail::Engine {
  using Engine::Engine;
};

}  // namespace tsql
