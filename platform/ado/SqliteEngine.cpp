#include "platform/ado/SqliteEngine.h"

#include "platform/ado/Ado.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteLocks.h"
#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <climits>
#include <limits>

namespace ado {

namespace {

const QString kSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

struct TypeInfo {
  int type = adVarChar;
  long size = 0;
  int precision = 255;
  int scale = 255;
};

// ADO's view of a declared column type, as SQL Server's provider reports it.
TypeInfo typeOfDecl(const QString& decl) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\w+)(?:\\s+(?:VARYING|PRECISION))?\\s*(?:\\(\\s*(\\d+|MAX)\\s*(?:,\\s*"
                     "(\\d+)\\s*)?\\))?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(decl);
  const QString base = m.captured(1).toUpper();
  const QString arg = m.captured(2).toUpper();
  const bool max = arg == QLatin1String("MAX");
  const long n = arg.isEmpty() || max ? 0 : arg.toLong();
  const int scale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  const long kLong = 2147483647;
  auto text = [&](int type, int longType, long dflt) {
    if (max) return TypeInfo{longType, kLong, 255, 255};
    return TypeInfo{type, n > 0 ? n : dflt, 255, 255};
  };
  if (base == QLatin1String("VARCHAR")) return text(adVarChar, adLongVarChar, 1);
  if (base == QLatin1String("NVARCHAR")) return text(adVarWChar, adLongVarWChar, 1);
  if (base == QLatin1String("CHAR") || base == QLatin1String("CHARACTER"))
    return text(adChar, adLongVarChar, 1);
  if (base == QLatin1String("NCHAR")) return text(adWChar, adLongVarWChar, 1);
  if (base == QLatin1String("TEXT") || base == QLatin1String("CLOB"))
    return {adLongVarChar, kLong, 255, 255};
  if (base == QLatin1String("NTEXT")) return {adLongVarWChar, kLong / 2, 255, 255};
  if (base == QLatin1String("INT") || base == QLatin1String("INTEGER"))
    return {adInteger, 4, 10, 255};
  if (base == QLatin1String("SMALLINT")) return {adSmallInt, 2, 5, 255};
  if (base == QLatin1String("TINYINT")) return {adUnsignedTinyInt, 1, 3, 255};
  if (base == QLatin1String("BIGINT")) return {adBigInt, 8, 19, 255};
  if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN"))
    return {adBoolean, 2, 255, 255};
  if (base == QLatin1String("FLOAT") || base == QLatin1String("DOUBLE"))
    return {adDouble, 8, 15, 255};
  if (base == QLatin1String("REAL")) return {adSingle, 4, 7, 255};
  if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL"))
    return {adNumeric, 19, n > 0 ? int(n) : 18, scale};
  if (base == QLatin1String("MONEY")) return {adCurrency, 8, 19, 4};
  if (base == QLatin1String("SMALLMONEY")) return {adCurrency, 4, 10, 4};
  if (base == QLatin1String("DATETIME") || base == QLatin1String("DATETIME2") ||
      base == QLatin1String("TIMESTAMP"))
    return {adDBTimeStamp, 16, 23, 3};
  if (base == QLatin1String("SMALLDATETIME")) return {adDBTimeStamp, 16, 16, 0};
  if (base == QLatin1String("DATE")) return {adDBDate, 3, 10, 0};
  if (base == QLatin1String("TIME")) return {adDBTime, 5, 16, 7};
  if (base == QLatin1String("UNIQUEIDENTIFIER")) return {adGUID, 16, 255, 255};
  if (base == QLatin1String("BINARY")) return {adBinary, n > 0 ? n : 1, 255, 255};
  if (base == QLatin1String("VARBINARY"))
    return max ? TypeInfo{adLongVarBinary, kLong, 255, 255}
               : TypeInfo{adVarBinary, n > 0 ? n : 1, 255, 255};
  if (base == QLatin1String("IMAGE") || base == QLatin1String("BLOB"))
    return {adLongVarBinary, kLong, 255, 255};
  return {adVarChar, n > 0 ? n : 8000, 255, 255};
}

// A column without a declared type (an expression): from what the translation knew, else
// from the values it gave.
TypeInfo typeOfExpression(tsql::ColumnKind kind, const std::vector<std::vector<QVariant>>& rows,
                          size_t col) {
  int valueType = QMetaType::UnknownType;
  long longest = 0;
  bool wide = false;  // an integer outside 32 bits
  for (const auto& row : rows) {
    const QVariant& v = row[col];
    if (!v.isValid() || v.isNull()) continue;
    if (valueType == QMetaType::UnknownType) valueType = v.typeId();
    if (v.typeId() == QMetaType::QString) longest = std::max(longest, long(v.toString().size()));
    if (v.typeId() == QMetaType::LongLong) {
      const qlonglong x = v.toLongLong();
      wide = wide || x > INT_MAX || x < INT_MIN;
    }
  }
  const TypeInfo integer = wide ? TypeInfo{adBigInt, 8, 19, 255} : TypeInfo{adInteger, 4, 10, 255};
  switch (kind) {
    case tsql::ColumnKind::Integer:
      return integer;
    case tsql::ColumnKind::Numeric:
      return {adNumeric, 19, 38, 4};
    case tsql::ColumnKind::Float:
      return {adDouble, 8, 15, 255};
    case tsql::ColumnKind::DateTime:
      return {adDBTimeStamp, 16, 23, 3};
    case tsql::ColumnKind::Bit:
      return {adBoolean, 2, 255, 255};
    case tsql::ColumnKind::Binary:
      return {adVarBinary, 8000, 255, 255};
    case tsql::ColumnKind::Text:
      return {adVarChar, std::max(longest, 1L), 255, 255};
    case tsql::ColumnKind::Unknown:
      break;
  }
  switch (valueType) {
    case QMetaType::LongLong:
      return integer;
    case QMetaType::Double:
      return {adDouble, 8, 15, 255};
    case QMetaType::QByteArray:
      return {adVarBinary, 8000, 255, 255};
    case QMetaType::QDateTime:
      return {adDBTimeStamp, 16, 23, 3};
    case QMetaType::QString:
      return {adVarChar, std::max(longest, 1L), 255, 255};
    default:
      return integer;  // only Nulls: SQL Server types a bare NULL as int
  }
}

// Values as the provider hands them for the column's type.
QVariant convertValue(const QVariant& v, const EngineColumn& c) {
  if (!v.isValid() || v.isNull()) return QVariant();
  const int id = v.typeId();
  const bool number = id == QMetaType::LongLong || id == QMetaType::Double;
  switch (c.type) {
    case adChar:
    case adWChar:
      // SQL Server pads fixed-length texts to their length.
      if (id == QMetaType::QString && v.toString().size() < c.definedSize)
        return v.toString().leftJustified(int(c.definedSize), QLatin1Char(' '));
      return v;
    case adBoolean:
      return number ? QVariant(v.toDouble() != 0) : v;
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
      return id == QMetaType::LongLong ? QVariant(v.toInt()) : v;
    case adDouble:
    case adSingle:
    case adCurrency:
      return number ? QVariant(v.toDouble()) : v;
    case adNumeric:
      return number && c.numericScale > 0 ? QVariant(v.toDouble()) : v;
    default:
      return v;
  }
}

bool isPrecisionType(int type) {
  switch (type) {
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
    case adBigInt:
    case adDouble:
    case adSingle:
    case adCurrency:
    case adNumeric:
    case adDecimal:
      return true;
    default:
      return false;
  }
}

struct TableColumn {
  QString name;
  QString decl;
  bool notNull = false;
  int pk = 0;
};

struct TableInfo {
  std::vector<TableColumn> columns;
  bool rowidKey = false;  // a single INTEGER PRIMARY KEY: SQLite numbers it, like an identity
  bool found = false;
};

QString text(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col))
           : QString();
}

// Runs one SQLite query (not T-SQL) and gives its rows as texts.
std::vector<QStringList> query(sqlite3* db, const QString& sql) {
  std::vector<QStringList> rows;
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return rows;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) row << text(st, i);
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  return rows;
}

QString sqlIdent(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

TableInfo tableInfo(sqlite3* db, const QString& table) {
  TableInfo info;
  for (const QStringList& r :
       query(db, QStringLiteral("PRAGMA table_info(%1)").arg(sqlIdent(table)))) {
    info.found = true;
    info.columns.push_back(
        TableColumn{r.value(1), r.value(2), r.value(3) == QLatin1String("1"), r.value(5).toInt()});
  }
  int pkCount = 0;
  const TableColumn* pk = nullptr;
  for (const TableColumn& c : info.columns)
    if (c.pk > 0) ++pkCount, pk = &c;
  info.rowidKey =
      pkCount == 1 && pk->decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
  return info;
}

QString tableSql(sqlite3* db, const QString& table) {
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
  return QStringLiteral("INSERT");
}

QString programFolder() {
  const QString env = qEnvironmentVariable("ORVOLAN_DIR");
  if (!env.isEmpty()) return env;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

EngineError serverError(long number, long native, const QString& state,
                        const QString& description) {
  return EngineError{number, description, native, state, kSource};
}

EngineError cannotOpen(const QString& database) {
  return serverError(
      adProviderError, 4060, QStringLiteral("42000"),
      QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
          .arg(database));
}

// Why a file did not open: another station's lock that outlasted the wait, a journal that
// is not safe where the file lives, or what SQLite said.
EngineError openFailure(const QString& database, sqlite3* db, int rc, const QString& refusal) {
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
    return serverError(adProviderError, sqlite::kLockTimeoutNative, QStringLiteral("HYT00"),
                       sqlite::lockTimeoutMessage());
  EngineError e = cannotOpen(database);
  if (!refusal.isEmpty())
    e.description = refusal;
  else if (db)
    e.description +=
        QStringLiteral(" (") + QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char(')');
  return e;
}

}  // namespace

SqliteEngine::SqliteEngine() = default;

SqliteEngine::~SqliteEngine() { close(); }

QString SqliteEngine::databasePath(const QString& name) {
  const QString n = name.trimmed();
  if (n.contains(QLatin1Char('/')) || n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
    return n;
  return QDir(programFolder()).filePath(QStringLiteral("datos/") + n + QStringLiteral(".db"));
}

bool SqliteEngine::open(const QString& connectionString, int timeoutSeconds,
                        std::vector<EngineError>& errors) {
  close();
  const QString database =
      ConnectionString(connectionString).value({"Database", "Initial Catalog"});
  openTimeout_ = timeoutSeconds;
  return openFile(database, errors);
}

bool SqliteEngine::openFile(const QString& name, std::vector<EngineError>& errors) {
  const QString path = databasePath(name);
  // Never create a database that is not there: a wrong name must fail as on the server.
  if (name.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
    errors.push_back(cannotOpen(name.trimmed()));
    return false;
  }
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // Before anything reads the file: another station may be writing it right now.
  if (db) sqlite::setBusyWait(db, openTimeout_);
  QString refusal;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) refusal = sqlite::chooseJournal(db, path);
  if (rc != SQLITE_OK || !refusal.isEmpty()) {
    errors.push_back(openFailure(name.trimmed(), db, rc, refusal));
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  session_ = std::make_unique<tsql::Session>(db_);
  database_ = name.trimmed();
  path_ = path;
  return true;
}

void SqliteEngine::close() {
  session_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int SqliteEngine::tranCount() const { return session_ ? session_->tranCount() : 0; }

bool SqliteEngine::setDefaultDatabase(const QString& name, std::vector<EngineError>& errors) {
  const QString n = name.trimmed();
  if (n.compare(database_, Qt::CaseInsensitive) == 0 ||
      QFileInfo(databasePath(n)).absoluteFilePath() == QFileInfo(path_).absoluteFilePath())
    return true;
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
  std::vector<EngineError> ignored;
  openFile(oldName, ignored);  // stay on the database we had
  return false;
}

EngineOutcome SqliteEngine::execute(const QString& text, int commandTimeoutSeconds) {
  EngineOutcome out;
  if (!db_) {
    out.errors.push_back(
        serverError(adProviderError, 0, QStringLiteral("08003"), errorText(adProviderError)));
    return out;
  }
  sqlite::setBusyWait(db_, commandTimeoutSeconds);
  tsql::BatchOutcome batch = session_->run(text);
  out.recordsAffected = batch.recordsAffected;
  QHash<QString, TableInfo> tables;
  for (tsql::ResultSet& rs : batch.results) {
    EngineResult r;
    for (size_t i = 0; i < rs.columns.size(); ++i) {
      const tsql::Column& c = rs.columns[i];
      const TypeInfo t =
          c.declType.isEmpty() ? typeOfExpression(c.kind, rs.rows, i) : typeOfDecl(c.declType);
      EngineColumn e;
      e.name = c.name;
      e.type = t.type;
      e.definedSize = t.size;
      e.precision = t.precision;
      e.numericScale = t.scale;
      if (!c.table.isEmpty()) {
        const QString key = c.table.toLower();
        if (!tables.contains(key)) tables.insert(key, tableInfo(db_, c.table));
        const TableInfo& info = tables[key];
        for (const TableColumn& tc : info.columns) {
          if (tc.name.compare(c.name, Qt::CaseInsensitive) != 0) continue;
          e.baseTable = c.table;
          e.nullable = !tc.notNull && tc.pk == 0;
          e.key = tc.pk > 0;
          e.identity = e.key && info.rowidKey;
          break;
        }
      }
      r.columns.push_back(e);
    }
    for (auto& row : rs.rows) {
      for (size_t i = 0; i < row.size() && i < r.columns.size(); ++i)
        row[i] = convertValue(row[i], r.columns[i]);
      r.rows.push_back(std::move(row));
    }
    out.results.push_back(std::move(r));
  }
  if (batch.failure) {
    const tsql::Failure& f = *batch.failure;
    if (f.translation) {
      out.errors.push_back(serverError(adSqlError, 0, QStringLiteral("42000"), f.message));
    } else {
      out.errors.push_back(mapFailure(f.sqliteCode, f.message, f.statement));
      // SQL Server follows a refused row with this notice.
      if (out.errors.front().number == adConstraintViolation)
        out.errors.push_back(serverError(adConstraintViolation, 3621, QStringLiteral("01000"),
                                         QStringLiteral("The statement has been terminated.")));
    }
  }
  return out;
}

EngineError SqliteEngine::mapFailure(int code, const QString& message,
                                     const QString& statement) const {
  const QString verb = statementVerb(statement);
  const int primary = code & 0xFF;
  // "UNIQUE constraint failed: T.a, T.b" and the like: the table, then the columns.
  static const QRegularExpression failedOn(QStringLiteral("constraint failed: (.*)$"));
  const QString detail = failedOn.match(message).captured(1).trimmed();
  const QString table = detail.section(QLatin1Char('.'), 0, 0).trimmed();
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE) {
    QStringList columns;
    for (const QString& part : detail.split(QLatin1Char(',')))
      columns << part.section(QLatin1Char('.'), 1).trimmed();
    // Which index refused the row: one made by CREATE UNIQUE INDEX is 2601 on the server.
    QString indexName;
    QString origin = code == SQLITE_CONSTRAINT_PRIMARYKEY ? QStringLiteral("pk") : QString();
    if (origin.isEmpty()) {
      for (const QStringList& idx :
           query(db_, QStringLiteral("PRAGMA index_list(%1)").arg(sqlIdent(table)))) {
        if (idx.value(2) != QLatin1String("1")) continue;
        QStringList cols;
        for (const QStringList& ic :
             query(db_, QStringLiteral("PRAGMA index_info(%1)").arg(sqlIdent(idx.value(1)))))
          cols << ic.value(2);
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
    const QString sql = tableSql(db_, table);
    const bool pk = origin != QLatin1String("u");
    static const QRegularExpression pkName(
        QStringLiteral("CONSTRAINT\\s+[\\[\"]?(\\w+)[\\]\"]?\\s+PRIMARY\\s+KEY"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uqName(
        QStringLiteral("CONSTRAINT\\s+[\\[\"]?(\\w+)[\\]\"]?\\s+UNIQUE"),
        QRegularExpression::CaseInsensitiveOption);
    QString name = (pk ? pkName : uqName).match(sql).captured(1);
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
            .arg(column, database_, table,
                 verb == QLatin1String("UPDATE") ? verb : QStringLiteral("INSERT")));
  }
  if (code == SQLITE_CONSTRAINT_FOREIGNKEY) {
    const bool del = verb == QLatin1String("DELETE");
    return serverError(
        adConstraintViolation, 547, QStringLiteral("23000"),
        QStringLiteral(
            "The %1 statement conflicted with the %2 constraint. The conflict occurred in "
            "database \"%3\".")
            .arg(verb, del ? QStringLiteral("REFERENCE") : QStringLiteral("FOREIGN KEY"),
                 database_));
  }
  if (code == SQLITE_CONSTRAINT_CHECK) {
    if (detail.startsWith(QLatin1String("trunc_"), Qt::CaseInsensitive))
      return serverError(adConstraintViolation, 8152, QStringLiteral("22001"),
                         QStringLiteral("String or binary data would be truncated."));
    return serverError(
        adConstraintViolation, 547, QStringLiteral("23000"),
        QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\". The conflict "
                       "occurred in database \"%3\".")
            .arg(verb, detail, database_));
  }
  if (primary == SQLITE_CONSTRAINT)
    return serverError(adConstraintViolation, 50000, QStringLiteral("23000"), message);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return serverError(adCommandTimeout, sqlite::kLockTimeoutNative, QStringLiteral("HYT00"),
                       sqlite::lockTimeoutMessage());
  if (primary == SQLITE_IOERR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
      primary == SQLITE_CANTOPEN || primary == SQLITE_FULL || primary == SQLITE_READONLY)
    return serverError(adProviderError, 0, QStringLiteral("08S01"), message);
  static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
  static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
  static const QRegularExpression syntax(QStringLiteral("^near \"(.*)\": syntax error$"));
  static const QRegularExpression exists(
      QStringLiteral("^(?:table|index|view|trigger) (.+) already exists$"));
  if (const auto m = noTable.match(message); m.hasMatch())
    return serverError(adSqlError, 208, QStringLiteral("42S02"),
                       QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)));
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

EngineResult SqliteEngine::tables(std::vector<EngineError>& errors) {
  EngineResult r;
  r.columns = schemaTablesColumns();
  if (!db_) {
    errors.push_back(
        serverError(adProviderError, 0, QStringLiteral("08003"), errorText(adProviderError)));
    return r;
  }
  for (const QStringList& row :
       query(db_, QStringLiteral(
                      "SELECT name, upper(type) FROM sqlite_master WHERE type IN ('table', 'view') "
                      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name")))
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
  const std::vector<QStringList> names = query(
      db_, QStringLiteral(
               "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
               "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
  for (const QStringList& n : names) {
    const QString name = n.value(0);
    if (!table.isEmpty() && name.compare(table.trimmed(), Qt::CaseInsensitive) != 0) continue;
    int ordinal = 0;
    for (const TableColumn& c : tableInfo(db_, name).columns) {
      const TypeInfo t = typeOfDecl(c.decl);
      r.rows.push_back(
          {database_, QStringLiteral("dbo"), name, c.name, ++ordinal, !c.notNull && c.pk == 0,
           schemaDataType(t.type),
           isTextType(t.type) || isBinaryType(t.type) ? QVariant(int(t.size)) : QVariant(),
           isPrecisionType(t.type) ? QVariant(t.precision) : QVariant(),
           hasScale(t.type) ? QVariant(t.scale) : QVariant()});
    }
  }
  return r;
}

}  // namespace ado
