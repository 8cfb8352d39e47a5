/*
 * Turns a failed SQLite statement into the error record a SQL Server client expects. mapFailure
 * goes from the narrowest evidence to the widest: exact extended constraint codes, then primary
 * result codes, then patterns in SQLite's message, and last the message as it stands, so its
 * branches can't be reordered freely. SQLite's text for a duplicate names columns but not the
 * constraint, so that branch reads the indexes and the table's stored SQL through query, on the
 * connection that failed. Each result is built by serverError, which adds the common source.
 */
#include "platform/ado/SqliteFailures.h"

#include "platform/ado/Ado.h"
#include "platform/ado/SqliteLocks.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace ado::sqlite {

namespace {

const QString kSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

QString text(sqlite3_stmt* st, int col) {
  // The text is fetched before its byte count: this call may convert the value to UTF-8, and the
  // count must be of the converted form. An SQL NULL comes back as a null QString.
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col))
           : QString();
}

QString sqlIdent(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

QString tableSql(sqlite3* db, const QString& table) {
  // NOCASE because SQLite matches table names without regard to case. An unknown table gives an
  // empty text, in which mapFailure's name patterns find nothing.
  const auto rows = query(
      db, QStringLiteral(
              "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE")
              .arg(QString(table).replace(QLatin1String("'"), QLatin1String("''"))));
  return rows.empty() ? QString() : rows.front().value(0);
}

QString statementVerb(const QString& statement) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)"));
  const QString verb = re.match(statement).captured(1).toUpper();
  if (verb == QLatin1String("UPDATE") || verb == QLatin1String("DELETE") ||
      verb == QLatin1String("MERGE"))
    return verb;
  // Other verbs, and a text that doesn't begin with a word, count as INSERT.
  return QStringLiteral("INSERT");
}

}  // namespace

EngineError serverError(long number, long native, const QString& state,
                        const QString& description) {
  return EngineError{number, description, native, state, kSource};
}

std::vector<QStringList> query(sqlite3* db, const QString& sql, const QStringList& params) {
  std::vector<QStringList> rows;
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  // A statement that doesn't compile gives no rows, which the caller can't tell from an empty
  // result.
  if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return rows;
  }
  for (int i = 0; i < params.size(); ++i) {
    const QByteArray p = params[i].toUtf8();
    // SQLite numbers parameters from 1. TRANSIENT makes it copy the bytes, since p is gone at the
    // end of this pass.
    sqlite3_bind_text(st, i + 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
  }
  // An error while stepping ends the loop just as the last row does, so the rows read until then
  // are returned.
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) row << text(st, i);
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  return rows;
}

// code and message are passed in rather than read from db here, because the lookups below run on
// the same connection and replace its last error.
EngineError mapFailure(sqlite3* db, const QString& database, int code, const QString& message,
                       const QString& statement) {
  const QString verb = statementVerb(statement);
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives
  // 19, SQLITE_CONSTRAINT.
  const int primary = code & 0xFF;
  // "UNIQUE constraint failed: T.a, T.b" and the like: the table, then the columns.
  static const QRegularExpression failedOn(QStringLiteral("constraint failed: (.*)$"));
  const QString detail = failedOn.match(message).captured(1).trimmed();
  const QString table = detail.section(QLatin1Char('.'), 0, 0).trimmed();
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE) {
    // "T.a, T.b" becomes a and b.
    QStringList columns;
    for (const QString& part : detail.split(QLatin1Char(',')))
      columns << part.section(QLatin1Char('.'), 1).trimmed();
    // Which index refused the row: one made by CREATE UNIQUE INDEX is 2601 on the server.
    QString indexName;
    // The values are those of index_list's origin column: pk for a primary key, u for a UNIQUE
    // constraint, c for CREATE INDEX. A primary key code settles it without a lookup.
    QString origin = code == SQLITE_CONSTRAINT_PRIMARYKEY ? QStringLiteral("pk") : QString();
    if (origin.isEmpty()) {
      for (const QStringList& idx :
           query(db, QStringLiteral("PRAGMA index_list(%1)").arg(sqlIdent(table)))) {
        if (idx.value(2) != QLatin1String("1")) continue;
        QStringList cols;
        for (const QStringList& ic :
             query(db, QStringLiteral("PRAGMA index_info(%1)").arg(sqlIdent(idx.value(1)))))
          cols << ic.value(2);
        // Order counts: a failure on "a,b" matches an index on (a, b), not one on (b, a).
        if (cols.join(QLatin1Char(','))
                .compare(columns.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
          continue;
        indexName = idx.value(1);
        origin = idx.value(3);
        break;
      }
      // No index with those plain columns: one on expressions, which only CREATE INDEX makes.
      if (origin.isEmpty()) origin = QStringLiteral("c");
    }
    if (origin == QLatin1String("c"))
      return serverError(
          adConstraintViolation, 2601, QStringLiteral("23000"),
          QStringLiteral(
              "Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'.")
              .arg(table, indexName));
    const QString sql = tableSql(db, table);
    // Origin c has already returned, so what isn't u is a primary key.
    const bool pk = origin != QLatin1String("u");
    static const QRegularExpression pkName(
        QStringLiteral("CONSTRAINT\\s+[\\[\"]?(\\w+)[\\]\"]?\\s+PRIMARY\\s+KEY"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uqName(
        QStringLiteral("CONSTRAINT\\s+[\\[\"]?(\\w+)[\\]\"]?\\s+UNIQUE"),
        QRegularExpression::CaseInsensitiveOption);
    QString name = (pk ? pkName : uqName).match(sql).captured(1);
    // A constraint declared without a name gets a made-up one: the primary key of T is reported as
    // PK_T.
    if (name.isEmpty()) name = (pk ? QStringLiteral("PK_") : QStringLiteral("UQ_")) + table;
    return serverError(
        adConstraintViolation, 2627, QStringLiteral("23000"),
        QStringLiteral(
            "Violation of %1 constraint '%2'. Cannot insert duplicate key in object 'dbo.%3'.")
            .arg(pk ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"), name, table));
  }
  if (code == SQLITE_CONSTRAINT_NOTNULL) {
    const QString column = detail.section(QLatin1Char('.'), 1).trimmed();
    return serverError(
        adConstraintViolation, 515, QStringLiteral("23000"),
        QStringLiteral(
            "Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does "
            "not allow nulls. %4 fails.")
            .arg(column, database, table,
                 verb == QLatin1String("UPDATE") ? verb : QStringLiteral("INSERT")));
  }
  // SQLite's message for a foreign key names neither table nor constraint, so only the verb and
  // the database can be given. A refused DELETE means rows still refer to the deleted one, hence
  // REFERENCE.
  if (code == SQLITE_CONSTRAINT_FOREIGNKEY) {
    const bool del = verb == QLatin1String("DELETE");
    return serverError(
        adConstraintViolation, 547, QStringLiteral("23000"),
        QStringLiteral(
            "The %1 statement conflicted with the %2 constraint. The conflict occurred in "
            "database \"%3\".")
            .arg(verb, del ? QStringLiteral("REFERENCE") : QStringLiteral("FOREIGN KEY"),
                 database));
  }
  if (code == SQLITE_CONSTRAINT_CHECK) {
    // For a CHECK the detail is the constraint's name. One such as trunc_T_a is reported as a text
    // too long for its column, the others as an ordinary CHECK conflict.
    if (detail.startsWith(QLatin1String("trunc_"), Qt::CaseInsensitive))
      return serverError(adConstraintViolation, 8152, QStringLiteral("22001"),
                         QStringLiteral("String or binary data would be truncated."));
    return serverError(
        adConstraintViolation, 547, QStringLiteral("23000"),
        QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\". The conflict "
                       "occurred in database \"%3\".")
            .arg(verb, detail, database));
  }
  // Constraint kinds not handled above, such as a trigger's RAISE(ABORT), keep SQLite's own
  // message. Placed earlier, this test would catch the specific kinds too.
  if (primary == SQLITE_CONSTRAINT)
    return serverError(adConstraintViolation, 50000, QStringLiteral("23000"), message);
  // Comparing the primary code also covers extended forms such as SQLITE_BUSY_SNAPSHOT.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return serverError(adCommandTimeout, sqlite::kLockTimeoutNative, QStringLiteral("HYT00"),
                       sqlite::lockTimeoutMessage());
  if (primary == SQLITE_IOERR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
      primary == SQLITE_CANTOPEN || primary == SQLITE_FULL || primary == SQLITE_READONLY)
    return serverError(adProviderError, 0, QStringLiteral("08S01"), message);
  // These failures share the general SQLITE_ERROR code, so only the wording tells them apart. A
  // schema prefix is dropped: "no such table: main.T" yields T.
  static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
  static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
  static const QRegularExpression syntax(QStringLiteral("^near \"(.*)\": syntax error$"));
  static const QRegularExpression exists(
      QStringLiteral("^(?:table|index|view|trigger) (.+) already exists$"));
  if (const auto m = noTable.match(message); m.hasMatch())
    return serverError(adSqlError, 208, QStringLiteral("42S02"),
                       QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)));
  // Only the part after the last dot is reported: T.a gives a.
  if (const auto m = noColumn.match(message); m.hasMatch())
    return serverError(adSqlError, 207, QStringLiteral("42S22"),
                       QStringLiteral("Invalid column name '%1'.")
                           .arg(m.captured(1).section(QLatin1Char('.'), -1)));
  if (const auto m = syntax.match(message); m.hasMatch())
    return serverError(adSqlError, 102, QStringLiteral("42000"),
                       QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1)));
  if (const auto m = exists.match(message); m.hasMatch())
    return serverError(adSqlError, 2714, QStringLiteral("42S01"),
                       QStringLiteral("There is already an object named '%1' in the database.")
                           .arg(m.captured(1)));
  return serverError(adSqlError, 0, QStringLiteral("42000"), message);
}

}  // namespace ado::sqlite
