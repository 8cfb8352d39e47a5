#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>

#include "platform/tsql/Collation.h"

namespace tsql {

struct Session::Impl {
  sqlite3* db = nullptr;
  int tranCount = 0;
  long long lastIdentity = 0;
};

namespace {

ColumnKind kindOfDecl(const QString& decl) {
  const QString t = decl.toUpper();
  if (t.isEmpty()) return ColumnKind::Unknown;
  if (t.contains("DATE") || t.contains("TIME")) return ColumnKind::DateTime;
  if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB")) return ColumnKind::Text;
  if (t == "BIT") return ColumnKind::Bit;
  if (t.contains("INT")) return ColumnKind::Integer;
  if (t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("MONEY"))
    return ColumnKind::Numeric;
  if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB")) return ColumnKind::Float;
  if (t.contains("BLOB") || t.contains("BINARY") || t.contains("IMAGE")) return ColumnKind::Binary;
  return ColumnKind::Unknown;
}

QDateTime parseStoredDate(const QString& s) {
  static const char* formats[] = {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss",
                                  "yyyy-MM-dd hh:mm",        "yyyy-MM-dd",
                                  "yyyy-MM-ddThh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss"};
  for (const char* f : formats) {
    const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

// Length of a leading transaction statement ("BEGIN TRAN[SACTION]", "COMMIT [TRAN...]",
// "ROLLBACK [TRAN...]"), 0 if the text does not start with one. kind: 'B', 'C', 'R'.
int transactionStatement(const QString& text, char* kind) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(BEGIN\\s+TRAN(?:SACTION)?|COMMIT(?:\\s+TRAN(?:SACTION)?)?|"
                     "ROLLBACK(?:\\s+TRAN(?:SACTION)?)?)\\b\\s*;?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(text);
  if (!m.hasMatch()) return 0;
  *kind = m.captured(1).trimmed().at(0).toUpper().toLatin1();
  return int(m.capturedLength(0));
}

}  // namespace

Session::Session(sqlite3* db) : d(new Impl) {
  d->db = db;
  registerCollation(db);
}

Session::~Session() { delete d; }

int Session::tranCount() const { return d->tranCount; }
long long Session::lastIdentity() const { return d->lastIdentity; }
void Session::schemaChanged() {}

BatchOutcome Session::run(const QString& batch) {
  BatchOutcome out;
  QString rest = batch;
  auto fail = [&](const QString& statement, int code, const QString& message) {
    out.failure = Failure{false, code, message, statement};
  };
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(d->db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc;
  };
  while (!rest.trimmed().isEmpty()) {
    char kind = 0;
    if (const int n = transactionStatement(rest, &kind)) {
      const QString stmt = rest.left(n).trimmed();
      rest = rest.mid(n);
      if (kind == 'B') {
        if (d->tranCount == 0 && exec("BEGIN") != SQLITE_OK)
          return fail(stmt, sqlite3_extended_errcode(d->db), sqlite3_errmsg(d->db)), out;
        ++d->tranCount;
      } else if (d->tranCount == 0) {
        fail(stmt, 0,
             kind == 'C' ? "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."
                         : "The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                           "TRANSACTION.");
        return out;
      } else if (kind == 'C') {
        if (d->tranCount == 1 && !sqlite3_get_autocommit(d->db) && exec("COMMIT") != SQLITE_OK)
          return fail(stmt, sqlite3_extended_errcode(d->db), sqlite3_errmsg(d->db)), out;
        --d->tranCount;
      } else {
        if (!sqlite3_get_autocommit(d->db)) exec("ROLLBACK");
        d->tranCount = 0;
      }
      continue;
    }
    const QByteArray utf8 = rest.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(d->db, utf8.constData(), int(utf8.size()), &st, &tail);
    const QString stmtText =
        QString::fromUtf8(utf8.constData(), int(tail ? tail - utf8.constData() : utf8.size()))
            .trimmed();
    rest = tail ? QString::fromUtf8(tail) : QString();
    if (rc != SQLITE_OK) {
      fail(stmtText, sqlite3_extended_errcode(d->db), sqlite3_errmsg(d->db));
      return out;
    }
    if (!st) continue;
    const int ncol = sqlite3_column_count(st);
    ResultSet rs;
    for (int i = 0; i < ncol; ++i) {
      Column c;
      c.name = QString::fromUtf8(sqlite3_column_name(st, i));
      if (const char* dt = sqlite3_column_decltype(st, i)) c.declType = QString::fromUtf8(dt);
      if (const char* tb = sqlite3_column_table_name(st, i)) c.table = QString::fromUtf8(tb);
      c.kind = kindOfDecl(c.declType);
      rs.columns.push_back(c);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<QVariant> row(ncol);
      for (int i = 0; i < ncol; ++i) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_INTEGER:
            row[i] = qlonglong(sqlite3_column_int64(st, i));
            break;
          case SQLITE_FLOAT:
            row[i] = sqlite3_column_double(st, i);
            break;
          case SQLITE_BLOB:
            row[i] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                sqlite3_column_bytes(st, i));
            break;
          case SQLITE_TEXT: {
            const QString s =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                  sqlite3_column_bytes(st, i));
            if (rs.columns[i].kind == ColumnKind::DateTime) {
              const QDateTime dt = parseStoredDate(s);
              row[i] = dt.isValid() ? QVariant(dt) : QVariant(s);
            } else {
              row[i] = s;
            }
            break;
          }
          default:
            break;
        }
      }
      rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      fail(stmtText, sqlite3_extended_errcode(d->db), sqlite3_errmsg(d->db));
      sqlite3_finalize(st);
      return out;
    }
    const bool changes =
        !sqlite3_stmt_readonly(st) && ncol == 0 &&
        QRegularExpression(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                           QRegularExpression::CaseInsensitiveOption)
            .match(stmtText)
            .hasMatch();
    sqlite3_finalize(st);
    if (ncol > 0) out.results.push_back(std::move(rs));
    if (changes) {
      out.recordsAffected = sqlite3_changes64(d->db);
      if (stmtText.left(6).compare("INSERT", Qt::CaseInsensitive) == 0)
        d->lastIdentity = sqlite3_last_insert_rowid(d->db);
    }
  }
  return out;
}

}  // namespace tsql
