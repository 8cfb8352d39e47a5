/*
 * Runs SQL through an ODBC driver and gives the results back in ADO's terms: its types, sizes,
 * precisions and error numbers. open maps the connection text and connects; execute, tables and
 * columns check the link, run on a short-lived Statement and read rows through fetchResult and
 * readValue. Driver failures are collected by appendDiagnostics, and noteLostConnection may then
 * mark the link broken, after which further work is refused until open succeeds again. The
 * transaction count is followed from the text of the batches and, for SQL Server, asked of the
 * server.
 */
#include "platform/ado/OdbcEngine.h"

#include "platform/ado/Ado.h"
#include "platform/ado/OdbcConnectionString.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <locale.h>
#include <clocale>

namespace ado {

namespace {

// wide and fromWide only reinterpret pointers between the two types, which works only while both
// are 16-bit units.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR must be UTF-16");

constexpr long kLoginFailed = -2147217843;  // 80040E4D
constexpr long kProviderNotFound = 3706;

const QString kSqlServerSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
const QString kOdbcSource = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");

// Lends the string's own buffer, without a copy: the pointer holds only while text lives
// unchanged. utf16() ends it with a null, which the calls passing SQL_NTS rely on. The const is
// cast away because ODBC declares its input text as non-const.
SQLWCHAR* wide(const QString& text) {
  return reinterpret_cast<SQLWCHAR*>(
      const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16())));
}

QString fromWide(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// For a driver without wide calls the driver manager turns our UTF-16 into bytes in the
// character set of the thread's locale, chosen when the connection is made. The connection
// is made under UTF-8, the character set of the embedded files, so that a workstation
// without a UTF-8 locale neither stores nor shows damaged text. Only this thread's character
// type changes, and only while it connects.
class Utf8WhileConnecting {
 public:
  Utf8WhileConnecting() {
    // uselocale with a null argument only asks for the current locale; the duplicate is needed
    // because newlocale may alter or free the one it is given.
    locale_t base = duplocale(uselocale(locale_t(nullptr)));
    if (base == locale_t(nullptr)) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, base); made != locale_t(nullptr)) {
        utf8_ = made;
        break;
      }
    }
    // newlocale takes over base when it succeeds, so base is freed only when every name failed.
    // utf8_ then stays null, nothing is switched, and the destructor does nothing.
    if (utf8_ == locale_t(nullptr)) {
      freelocale(base);
      return;
    }
    previous_ = uselocale(utf8_);
  }
  ~Utf8WhileConnecting() {
    if (utf8_ == locale_t(nullptr)) return;
    // The thread must leave the locale before it is freed.
    uselocale(previous_);
    freelocale(utf8_);
  }
  Utf8WhileConnecting(const Utf8WhileConnecting&) = delete;
  Utf8WhileConnecting& operator=(const Utf8WhileConnecting&) = delete;

 private:
  locale_t utf8_ = locale_t(nullptr);
  locale_t previous_ = locale_t(nullptr);
};

// ADO's DefinedSize for the types whose size is not the column's length.
long fixedSize(int adoType, long columnSize) {
  switch (adoType) {
    case adSmallInt:
    case adBoolean:
      return 2;
    case adInteger:
    case adSingle:
      return 4;
    case adDouble:
    case adCurrency:
    case adBigInt:
      return 8;
    case adUnsignedTinyInt:
      return 1;
    case adNumeric:
      return 19;
    case adDBTimeStamp:
      return 16;
    case adDBDate:
    case adDBTime:
      return 6;
    case adGUID:
      return 16;
    case adLongVarChar:
    case adLongVarWChar:
    case adLongVarBinary:
      // (max) columns: the driver gives 0 or its own ceiling; ADO gives this.
      return columnSize > 0 && columnSize < 2147483647 ? columnSize : 2147483647;
    default:
      return columnSize;
  }
}

// ADO's Precision: digits for numbers, 255 for what has none.
int adoPrecision(int adoType, SQLULEN columnSize) {
  switch (adoType) {
    case adSmallInt:
      return 5;
    case adInteger:
      return 10;
    case adUnsignedTinyInt:
      return 3;
    case adBigInt:
      return 19;
    case adDouble:
      return 15;
    case adSingle:
      return 7;
    case adNumeric:
    case adDecimal:
    case adCurrency:
    case adDBTimeStamp:
      return int(std::min<SQLULEN>(columnSize, 255));
    default:
      return 255;
  }
}

// SQL Server through SQLOLEDB gives the bare message; ODBC prefixes "[vendor][driver]".
QString withoutDriverPrefixes(QString message) {
  // Only the run at the start goes: "[FreeTDS][SQL Server]Invalid object" gives "Invalid object",
  // and brackets later in the message stay.
  static const QRegularExpression prefixes(QStringLiteral(R"(^(\[[^\]]*\])+\s*)"));
  message.remove(prefixes);
  return message;
}

// Owns one statement handle for one scope, so an early return frees it too. A failed allocation
// leaves the null handle, which users must test through get() before passing it on.
class Statement {
 public:
  explicit Statement(SQLHDBC dbc) {
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_))) handle_ = SQL_NULL_HSTMT;
  }
  ~Statement() {
    if (handle_ != SQL_NULL_HSTMT) {
      // Reading what is left is cheaper than the cancel a close would send to the server.
      while (succeeded(SQLMoreResults(handle_))) {
      }
      SQLFreeStmt(handle_, SQL_CLOSE);
      SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT get() const { return handle_; }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// One connection with its state. connected_ says the login worked, broken_ that the link was lost
// since, and isOpen needs the first without the second. isolation_ and env_ outlive close, so a
// reopened engine keeps its isolation level and needs no new environment; the catalog name and the
// transaction count do not.
class OdbcEngine final : public Engine {
 public:
  ~OdbcEngine() override {
    close();
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  QString name() const override { return QStringLiteral("ODBC"); }

  bool open(const QString& connectionString, int timeoutSeconds,
            std::vector<EngineError>& errors) override {
    // An open connection is given up even when the new text turns out to be unusable.
    close();
    const OdbcConnectionMapping mapping =
        mapToOdbc(connectionString, OdbcSettings::fromEnvironment());
    sqlServer_ = mapping.target == OdbcTarget::SqlServer;
    if (!mapping.ok) {
      errors.push_back(ownError(kProviderNotFound, mapping.error));
      return false;
    }
    // Taken from the original text, by the same splitting the mapping uses, so that the password
    // is known before the first diagnostic can quote it. If several are given, the last is kept.
    password_.clear();
    for (const auto& [key, value] : splitConnectionString(connectionString)) {
      if (key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0 ||
          key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
        password_ = value;
      }
    }
    // Declared before the handles and the login, and undone by its destructor on whichever return
    // is taken.
    const Utf8WhileConnecting utf8;
    if (env_ == SQL_NULL_HENV) {
      if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
        env_ = SQL_NULL_HENV;
        errors.push_back(
            ownError(adProviderError,
                     QStringLiteral("No se pudo iniciar el administrador de controladores ODBC.")));
        return false;
      }
      // The version must be set before a connection handle can be allocated from the environment.
      SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
      dbc_ = SQL_NULL_HDBC;
      appendDiagnostics(SQL_HANDLE_ENV, env_, true, errors);
      return false;
    }
    // The level goes on the handle before the login; 0 leaves the driver's default alone.
    if (isolation_ != 0)
      SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(isolation_), 0);
    // The text's own "Connect Timeout" wins over the property, as it does under ADO.
    const int timeout = mapping.timeoutSeconds >= 0 ? mapping.timeoutSeconds : timeoutSeconds;
    // With Connect Timeout=0 in the text neither attribute is set, even if the property says 30. A
    // positive value serves both as login and as connection timeout.
    if (timeout > 0) {
      const auto seconds = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout));
      SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
      SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);
    }
    SQLWCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc =
        SQLDriverConnectW(dbc_, nullptr, wide(mapping.connectionString), SQL_NTS, completed,
                          SQLSMALLINT(std::size(completed)), &completedLength, SQL_DRIVER_NOPROMPT);
    if (!succeeded(rc)) {
      appendDiagnostics(SQL_HANDLE_DBC, dbc_, true, errors);
      if (errors.empty()) {
        errors.push_back(
            ownError(adProviderError, QStringLiteral("No se pudo abrir la conexión ODBC.")));
      }
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      dbc_ = SQL_NULL_HDBC;
      return false;
    }
    connected_ = true;
    broken_ = false;
    tranCount_ = 0;
    const QString dbms = infoText(SQL_DBMS_NAME);
    // Catches SQL Server reached through a DSN or another driver name; from here on messages lose
    // their prefixes and tranCount asks the server.
    if (dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) sqlServer_ = true;
    return true;
  }

  void close() override {
    if (dbc_ != SQL_NULL_HDBC) {
      // A server-side transaction left open can make the driver refuse; roll it back then.
      if (connected_ && !succeeded(SQLDisconnect(dbc_))) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
      }
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      dbc_ = SQL_NULL_HDBC;
    }
    connected_ = false;
    broken_ = false;
    tranCount_ = 0;
    catalog_.clear();
  }

  bool isOpen() const override { return connected_ && !broken_; }

  EngineOutcome execute(const QString& text, int commandTimeoutSeconds) override {
    EngineOutcome outcome;
    if (!usable(outcome.errors)) return outcome;
    Statement statement(dbc_);
    if (statement.get() == SQL_NULL_HSTMT) {
      appendDiagnostics(SQL_HANDLE_DBC, dbc_, false, outcome.errors);
      return outcome;
    }
    if (commandTimeoutSeconds > 0) {
      SQLSetStmtAttr(statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(commandTimeoutSeconds)), 0);
    }
    SQLRETURN rc = SQLExecDirectW(statement.get(), wide(text), SQLINTEGER(text.size()));
    walkResults(statement.get(), rc, outcome);
    noteLostConnection(outcome.errors);
    // Comes after noteLostConnection, which may have set broken_: a lost link has no transaction
    // left to count. Otherwise the new count follows from the old one and the words of the batch.
    tranCount_ = broken_ ? 0 : odbcTranCountAfter(text, tranCount_);
    return outcome;
  }

  // Every table: a name given to the catalog is a pattern, and the caller filters.
  EngineResult tables(const QString&, std::vector<EngineError>& errors) override {
    EngineResult shaped;
    if (!usable(errors)) return shaped;
    Statement statement(dbc_);
    // A missing handle is turned into SQL_ERROR, and catalogResult then reads the connection's
    // diagnostics instead of the statement's.
    const SQLRETURN rc =
        statement.get() == SQL_NULL_HSTMT
            ? SQL_ERROR
            : SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    EngineResult raw;
    if (!catalogResult(statement.get(), rc, raw, errors)) return shaped;
    shaped.columns = schemaTablesColumns();
    for (auto& row : raw.rows) {
      // SQLTables gives catalog, schema, name, type and remarks; the remarks are cut off, so a row
      // has exactly four values.
      row.resize(4);
      shaped.rows.push_back(std::move(row));
    }
    return shaped;
  }

  EngineResult columns(const QString& table, std::vector<EngineError>& errors) override {
    EngineResult shaped;
    if (!usable(errors)) return shaped;
    Statement statement(dbc_);
    // The table argument of SQLColumns is a pattern: "_" of TA_USUARIOS must not match any letter.
    const QString pattern = table.trimmed().isEmpty() ? QString() : escapedPattern(table.trimmed());
    // A blank name becomes a null pointer, which asks for the columns of every table; an empty
    // string would not.
    const SQLRETURN rc = statement.get() == SQL_NULL_HSTMT
                             ? SQL_ERROR
                             : SQLColumnsW(statement.get(), nullptr, 0, nullptr, 0,
                                           pattern.isNull() ? nullptr : wide(pattern),
                                           pattern.isNull() ? 0 : SQL_NTS, nullptr, 0);
    EngineResult raw;
    if (!catalogResult(statement.get(), rc, raw, errors)) return shaped;
    shaped.columns = schemaColumnsColumns();

    QString lastTable;
    int position = 0;
    for (const auto& row : raw.rows) {
      // A cell the driver left out reads as Null. The indexes follow the SQLColumns layout: 4 and
      // 5 are the data type and its name, 6 the size, 8 the decimal digits, 10 the nullability and
      // 16 the ordinal.
      auto at = [&row](size_t i) { return i < row.size() ? row[i] : QVariant(); };
      const QString tableName = at(2).toString();
      // The catalog may still match more than was asked, for example when the driver names no
      // escape character and _ stands for any letter.
      if (!table.trimmed().isEmpty() &&
          tableName.compare(table.trimmed(), Qt::CaseInsensitive) != 0) {
        continue;
      }
      // A running number for drivers that give no ordinal. It restarts at 1 when the table name
      // changes, which relies on the rows of a table coming together, as SQLColumns orders them.
      position = tableName == lastTable ? position + 1 : 1;
      lastTable = tableName;
      const int type = schemaDataType(odbcAdoType(at(4).toInt(), at(5).toString()));
      const QVariant size = at(6);
      const bool numeric = isNumericType(type);
      const QVariant ordinal = at(16).isNull() ? QVariant(position) : QVariant(at(16).toInt());
      shaped.rows.push_back({at(0), at(1), at(2), at(3), ordinal,
                             QVariant(at(10).toInt() != SQL_NO_NULLS), QVariant(type),
                             isTextType(type) || isBinaryType(type) ? size : QVariant(),
                             numeric && !size.isNull() ? QVariant(size.toInt()) : QVariant(),
                             hasScale(type) ? at(8) : QVariant()});
    }
    return shaped;
  }

  // Falls back on the name last set through setDefaultDatabase when there is no live link or the
  // driver has no answer.
  QString defaultDatabase() const override {
    if (!isOpen()) return catalog_;
    SQLWCHAR buffer[512];
    SQLINTEGER length = 0;
    const SQLRETURN rc =
        SQLGetConnectAttrW(dbc_, SQL_ATTR_CURRENT_CATALOG, buffer, sizeof(buffer), &length);
    if (!succeeded(rc) || length <= 0) return catalog_;
    // The length comes in bytes: 10 stands for the five characters of a name such as Sales. The
    // cap covers a name longer than the buffer, where length tells the full size and not what was
    // written.
    return fromWide(
        buffer, std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), std::size(buffer) - 1));
  }

  bool setDefaultDatabase(const QString& name, std::vector<EngineError>& errors) override {
    if (!usable(errors)) return false;
    const SQLRETURN rc = SQLSetConnectAttrW(dbc_, SQL_ATTR_CURRENT_CATALOG, wide(name),
                                            SQLINTEGER(name.size() * sizeof(SQLWCHAR)));
    if (succeeded(rc)) {
      catalog_ = name;
      return true;
    }
    // Collected apart from errors, because the refusal is swallowed when the driver lacks the
    // feature: HYC00 means an optional feature not implemented, IM001 a function the driver does
    // not support. The name is then only remembered, and defaultDatabase returns it while the
    // driver gives none.
    std::vector<EngineError> found;
    appendDiagnostics(SQL_HANDLE_DBC, dbc_, false, found);
    noteLostConnection(found);
    // A driver without catalogues (one file, one database) has nothing to switch.
    const bool unsupported = !found.empty() && (found.front().sqlState == QLatin1String("HYC00") ||
                                                found.front().sqlState == QLatin1String("IM001"));
    if (unsupported) {
      catalog_ = name;
      return true;
    }
    errors.insert(errors.end(), found.begin(), found.end());
    return false;
  }

  // The level is kept even without a connection, and open applies it to the next one. An unknown
  // level changes nothing.
  void setIsolationLevel(long level) override {
    switch (level) {
      case adXactReadUncommitted:
        isolation_ = SQL_TXN_READ_UNCOMMITTED;
        break;
      case adXactReadCommitted:
        isolation_ = SQL_TXN_READ_COMMITTED;
        break;
      case adXactRepeatableRead:
        isolation_ = SQL_TXN_REPEATABLE_READ;
        break;
      case adXactSerializable:
        isolation_ = SQL_TXN_SERIALIZABLE;
        break;
      default:
        return;
    }
    // A driver that cannot change it keeps its own, as ADO's providers do.
    if (connected_)
      SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(isolation_), 0);
  }

  // SQL Server knows of transactions opened inside a procedure, which the text scan behind
  // tranCount_ cannot see. The scanned count serves other databases, and also SQL Server when the
  // query fails.
  int tranCount() const override {
    if (!isOpen()) return 0;
    if (!sqlServer_) return tranCount_;
    Statement statement(dbc_);
    if (statement.get() == SQL_NULL_HSTMT) return tranCount_;
    static const QString query = QStringLiteral("SELECT @@TRANCOUNT");
    if (!succeeded(SQLExecDirectW(statement.get(), wide(query), SQL_NTS))) return tranCount_;
    SQLINTEGER count = 0;
    SQLLEN indicator = 0;
    const bool read =
        succeeded(SQLFetch(statement.get())) &&
        succeeded(SQLGetData(statement.get(), 1, SQL_C_SLONG, &count, 0, &indicator)) &&
        indicator != SQL_NULL_DATA;
    return read ? int(count) : tranCount_;
  }

 private:
  QString source() const { return sqlServer_ ? kSqlServerSource : kOdbcSource; }

  EngineError ownError(long number, const QString& description) const {
    EngineError error;
    error.number = number;
    error.description = description;
    error.source = source();
    return error;
  }

  // FreeTDS reports a server gone away as "Unexpected EOF" with SQLSTATE 01000, not as
  // 08S01; the driver's own verdict on the link is the one to trust. The errors then carry
  // ADO's number for a lost connection, as the provider gives it.
  void noteLostConnection(std::vector<EngineError>& errors) {
    if (errors.empty() || dbc_ == SQL_NULL_HDBC) return;
    // A link that walkResults has already found lost is not asked about twice. The renumbering
    // below then covers the whole list, including errors raised before the loss was noticed.
    if (!broken_) broken_ = linkLost(errors);
    if (!broken_) return;
    for (EngineError& error : errors) {
      if (error.number != adErrInvalidConnection) error.number = adProviderError;
    }
  }

  bool linkLost(const std::vector<EngineError>& errors) const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (succeeded(
            SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr))) {
      return dead == SQL_CD_TRUE;
    }
    // A driver that cannot tell: its link-failure states.
    for (const EngineError& error : errors) {
      if (error.sqlState == QLatin1String("08S01") || error.sqlState == QLatin1String("08003") ||
          error.sqlState == QLatin1String("08007")) {
        return true;
      }
    }
    return false;
  }

  bool usable(std::vector<EngineError>& errors) const {
    if (isOpen()) return true;
    errors.push_back(ownError(adErrInvalidConnection, errorText(adErrInvalidConnection)));
    return false;
  }

  QString infoText(SQLUSMALLINT info) const {
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    if (!succeeded(SQLGetInfoW(dbc_, info, buffer, sizeof(buffer), &length))) return QString();
    return fromWide(
        buffer, std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), std::size(buffer) - 1));
  }

  QString escapedPattern(const QString& name) const {
    const QString escape = infoText(SQL_SEARCH_PATTERN_ESCAPE);
    if (escape.isEmpty()) return name;  // rows are matched by name afterwards anyway
    QString out;
    for (const QChar c : name) {
      // The escape character itself needs escaping too. With a backslash, TA_USUARIOS becomes
      // TA\_USUARIOS.
      if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == escape) out += escape;
      out += c;
    }
    return out;
  }

  // Appends the handle's diagnostic records in order; returns how many it found.
  size_t appendDiagnostics(SQLSMALLINT type, SQLHANDLE handle, bool connecting,
                           std::vector<EngineError>& errors) {
    size_t found = 0;
    // Records count from 1; the loop ends at the first call that does not succeed, normally
    // SQL_NO_DATA past the last record.
    for (SQLSMALLINT record = 1;; ++record) {
      SQLWCHAR state[6] = {};
      SQLINTEGER native = 0;
      std::vector<SQLWCHAR> message(1024);
      SQLSMALLINT length = 0;
      SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                                    SQLSMALLINT(message.size()), &length);
      // A message of 1500 characters does not fit in 1024; the buffer grows to 1501, with room for
      // the closing null, and the same record is read again.
      if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
        message.resize(size_t(length) + 1);
        rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                            SQLSMALLINT(message.size()), &length);
      }
      if (!succeeded(rc)) break;
      EngineError error;
      error.sqlState = fromWide(state, 5);
      error.nativeError = native;
      error.number = odbcErrorNumber(error.sqlState, error.nativeError, connecting);
      error.description =
          fromWide(message.data(), std::min<qsizetype>(length, qsizetype(message.size()) - 1));
      if (sqlServer_) error.description = withoutDriverPrefixes(error.description);
      // An empty password must not reach replace, which would put the mask around every character;
      // one of one or two letters would hit ordinary words.
      if (password_.size() >= 3) error.description.replace(password_, QStringLiteral("****"));
      error.source = source();
      errors.push_back(std::move(error));
      ++found;
    }
    return found;
  }

  // Every result of the batch in turn: SQL Server has run it whole, so all of it is read
  // off the wire; rows stop at the first failure, errors are all kept.
  void walkResults(SQLHSTMT statement, SQLRETURN rc, EngineOutcome& outcome) {
    // Once failed is set, later rows and counts are read and dropped while errors go on being
    // added: a batch of SELECT, failing INSERT and SELECT returns the first rows and the error.
    bool failed = false;
    bool first = true;
    // The guard ends the walk should a driver never say SQL_NO_DATA. first is true only for the
    // result of the execution itself, where a sequence error is a genuine one and is reported.
    for (int guard = 0; guard < 1000000; ++guard, first = false) {
      if (rc == SQL_ERROR) {
        std::vector<EngineError> found;
        appendDiagnostics(SQL_HANDLE_STMT, statement, false, found);
        // A driver that has nothing more after a failure may say so with a sequence error;
        // that is not the server's word and stays out of Errors.
        const bool sequence = !first && !found.empty() &&
                              (found.front().sqlState == QLatin1String("HY010") ||
                               found.front().sqlState == QLatin1String("24000"));
        if (found.empty() || sequence) break;
        failed = true;
        outcome.errors.insert(outcome.errors.end(), found.begin(), found.end());
        // The assignment is meant: it records the loss and tests it at once, as there is nothing
        // more to read from a dead link.
        if ((broken_ = linkLost(outcome.errors))) break;
      } else if (succeeded(rc)) {
        SQLSMALLINT columnCount = 0;
        SQLNumResultCols(statement, &columnCount);
        if (columnCount > 0) {
          EngineResult result;
          if (!fetchResult(statement, columnCount, result, outcome.errors)) {
            failed = true;
            if ((broken_ = linkLost(outcome.errors))) break;
          } else if (!failed) {
            outcome.results.push_back(std::move(result));
          }
        } else if (!failed) {
          // A negative count means the driver has no number to give, as after a SET, and is left
          // out rather than added.
          SQLLEN count = -1;
          if (succeeded(SQLRowCount(statement, &count)) && count >= 0) addRows(outcome, count);
        }
      } else if (rc == SQL_NO_DATA) {
        // A searched UPDATE or DELETE that touched nothing.
        if (!failed) addRows(outcome, 0);
      } else {
        break;  // SQL_INVALID_HANDLE, SQL_NEED_DATA, ...: nothing more can be read
      }
      rc = SQLMoreResults(statement);
      if (rc == SQL_NO_DATA) break;
    }
  }

  static void addRows(EngineOutcome& outcome, long long count) {
    // A negative total counts as none yet: from -1, results of 3 and 2 rows add up to 5, and a
    // lone count of 0 gives 0.
    outcome.recordsAffected = std::max(outcome.recordsAffected, 0LL) + count;
  }

  bool catalogResult(SQLHSTMT statement, SQLRETURN rc, EngineResult& raw,
                     std::vector<EngineError>& errors) {
    // Errors gather in a list of their own, so that noteLostConnection judges and renumbers these
    // only and not what the caller already held.
    std::vector<EngineError> found;
    bool ok = false;
    if (statement == SQL_NULL_HSTMT) {
      appendDiagnostics(SQL_HANDLE_DBC, dbc_, false, found);
    } else if (!succeeded(rc)) {
      appendDiagnostics(SQL_HANDLE_STMT, statement, false, found);
    } else {
      SQLSMALLINT columnCount = 0;
      SQLNumResultCols(statement, &columnCount);
      ok = fetchResult(statement, columnCount, raw, found);
    }
    noteLostConnection(found);
    errors.insert(errors.end(), found.begin(), found.end());
    return ok;
  }

  // Describes all columns first, then reads row by row until SQL_NO_DATA. On false the diagnostics
  // have been appended to errors and result may hold part of the columns or rows, so callers must
  // not use it as complete.
  bool fetchResult(SQLHSTMT statement, SQLSMALLINT columnCount, EngineResult& result,
                   std::vector<EngineError>& errors) {
    std::vector<SQLSMALLINT> sqlTypes;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columnCount); ++i) {
      SQLWCHAR name[256];
      SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
      SQLULEN size = 0;
      if (!succeeded(SQLDescribeColW(statement, i, name, SQLSMALLINT(std::size(name)), &nameLength,
                                     &sqlType, &size, &digits, &nullable))) {
        appendDiagnostics(SQL_HANDLE_STMT, statement, false, errors);
        return false;
      }
      EngineColumn column;
      // Here the name length counts characters, unlike attributeText, where it counts bytes.
      column.name = fromWide(name, std::min<qsizetype>(nameLength, std::size(name) - 1));
      column.type = odbcAdoType(sqlType, attributeText(statement, i, SQL_DESC_TYPE_NAME));
      // The clamp comes before the cast, so a (max) size above 2147483647 cannot turn negative.
      column.definedSize = fixedSize(column.type, long(std::min<SQLULEN>(size, 0x7fffffff)));
      column.precision = adoPrecision(column.type, size);
      // A timestamp's digits are those of its fraction of a second; 255 stands for no scale.
      column.numericScale = hasScale(column.type) || column.type == adDBTimeStamp ? digits : 255;
      column.nullable = nullable != SQL_NO_NULLS;
      column.baseTable = attributeText(statement, i, SQL_DESC_BASE_TABLE_NAME);
      sqlTypes.push_back(sqlType);
      result.columns.push_back(std::move(column));
    }
    for (;;) {
      const SQLRETURN rc = SQLFetch(statement);
      if (rc == SQL_NO_DATA) return true;
      if (!succeeded(rc)) {
        appendDiagnostics(SQL_HANDLE_STMT, statement, false, errors);
        return false;
      }
      std::vector<QVariant> row;
      row.reserve(result.columns.size());
      // Columns are read in ascending order, once each: many drivers refuse SQLGetData for a
      // column before the last one read.
      for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columnCount); ++i) {
        QVariant value;
        if (!readValue(statement, i, result.columns[i - 1].type, value)) {
          appendDiagnostics(SQL_HANDLE_STMT, statement, false, errors);
          return false;
        }
        row.push_back(std::move(value));
      }
      result.rows.push_back(std::move(row));
    }
  }

  static QString attributeText(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    if (!succeeded(
            SQLColAttributeW(statement, column, field, buffer, sizeof(buffer), &length, nullptr))) {
      return QString();
    }
    return fromWide(buffer, std::clamp<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 0,
                                                  std::size(buffer) - 1));
  }

  // A value of fixed size; convert turns the driver's C value into the field's value.
  template <typename T, typename Convert>
  static bool readFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, QVariant& value,
                        Convert convert) {
    T raw{};
    SQLLEN indicator = 0;
    if (!succeeded(SQLGetData(statement, column, cType, &raw, sizeof(raw), &indicator)))
      return false;
    // The indicator has to be looked at before raw: for Null the driver puts no value in the
    // buffer, and the zeroed raw would pass for a real 0.
    value = indicator == SQL_NULL_DATA ? QVariant() : QVariant(convert(raw));
    return true;
  }

  // Long values come in pieces; text is read as UTF-16 so that accents survive any driver.
  static bool readLong(SQLHSTMT statement, SQLUSMALLINT column, bool text, QVariant& value) {
    QByteArray bytes;
    char buffer[8192];
    // The driver ends a piece of text with a null character, which must not reach the value;
    // binary pieces have none.
    const SQLLEN terminator = text ? SQLLEN(sizeof(SQLWCHAR)) : 0;
    for (;;) {
      SQLLEN indicator = 0;
      const SQLRETURN rc = SQLGetData(statement, column, text ? SQL_C_WCHAR : SQL_C_BINARY, buffer,
                                      sizeof(buffer), &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!succeeded(rc)) return false;
      if (indicator == SQL_NULL_DATA) {
        value = QVariant();
        return true;
      }
      const SQLLEN room = SQLLEN(sizeof(buffer)) - terminator;
      // The indicator tells what was left before this call, or SQL_NO_TOTAL, so a piece is at most
      // what fits. A text of 20000 bytes gives 8190, 8190 and 3620: the first two calls return
      // SQL_SUCCESS_WITH_INFO and the loop goes on, the third returns SQL_SUCCESS and ends it.
      const SQLLEN piece = (indicator == SQL_NO_TOTAL || indicator > room) ? room : indicator;
      bytes.append(buffer, qsizetype(piece));
      if (rc == SQL_SUCCESS) break;
    }
    if (text) {
      QString string = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                          bytes.size() / qsizetype(sizeof(SQLWCHAR)));
      if (string.isNull()) string = QLatin1String("");  // '' is a value, not Null
      value = string;
    } else {
      value = bytes;
    }
    return true;
  }

  static bool readValue(SQLHSTMT statement, SQLUSMALLINT column, int type, QVariant& value) {
    // The type is the one fetchResult derived through odbcAdoType, and it picks the C type the
    // driver converts to. A type without a case of its own is read as text unless it is binary.
    switch (type) {
      case adSmallInt:
      case adInteger:
      case adUnsignedTinyInt:
        return readFixed<SQLINTEGER>(statement, column, SQL_C_SLONG, value,
                                     [](SQLINTEGER v) { return int(v); });
      case adBigInt:
        return readFixed<SQLBIGINT>(statement, column, SQL_C_SBIGINT, value,
                                    [](SQLBIGINT v) { return qlonglong(v); });
      case adBoolean:
        return readFixed<unsigned char>(statement, column, SQL_C_BIT, value,
                                        [](unsigned char v) { return v != 0; });
      case adSingle:
        return readFixed<SQLREAL>(statement, column, SQL_C_FLOAT, value,
                                  [](SQLREAL v) { return float(v); });
      case adDouble:
      case adNumeric:
      case adDecimal:
      case adCurrency:
        return readFixed<SQLDOUBLE>(statement, column, SQL_C_DOUBLE, value,
                                    [](SQLDOUBLE v) { return v; });
      case adDBTimeStamp:
        return readFixed<SQL_TIMESTAMP_STRUCT>(
            statement, column, SQL_C_TYPE_TIMESTAMP, value, [](const SQL_TIMESTAMP_STRUCT& v) {
              // ODBC gives the fraction in billionths of a second and QTime wants thousandths:
              // 123000000 becomes 123.
              return QDateTime(QDate(v.year, v.month, v.day),
                               QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000)));
            });
      case adDBDate:
        return readFixed<SQL_DATE_STRUCT>(
            statement, column, SQL_C_TYPE_DATE, value,
            [](const SQL_DATE_STRUCT& v) { return QDate(v.year, v.month, v.day); });
      case adDBTime:
        return readFixed<SQL_TIME_STRUCT>(
            statement, column, SQL_C_TYPE_TIME, value,
            [](const SQL_TIME_STRUCT& v) { return QTime(v.hour, v.minute, v.second); });
      case adGUID:
        // ADO shows a GUID as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
        if (!readLong(statement, column, true, value)) return false;
        if (!value.isNull() && !value.toString().startsWith(QLatin1Char('{'))) {
          value = QString(QLatin1Char('{') + value.toString().toUpper() + QLatin1Char('}'));
        }
        return true;
      default:
        return readLong(statement, column, !isBinaryType(type), value);
    }
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool broken_ = false;  // the driver reported the link gone
  bool sqlServer_ = false;
  int tranCount_ = 0;
  SQLULEN isolation_ = 0;  // 0: the driver's own
  QString catalog_;
  QString password_;  // only to keep it out of error descriptions
};

}  // namespace

// During login everything but a refused login gives adProviderError, so a wrong password can be
// told from an unreachable server. Afterwards the state decides: 23000 gives
// adConstraintViolation, and a state not listed gives adSqlError.
long odbcErrorNumber(const QString& sqlState, long nativeError, bool connecting) {
  if (connecting) {
    // FreeTDS gives SQL Server's "Login failed" (18456) as 42000, other drivers as 28000.
    const bool login = sqlState.startsWith(QLatin1String("28")) || nativeError == 18456;
    return login ? kLoginFailed : adProviderError;
  }
  if (sqlState == QLatin1String("08003")) return adErrInvalidConnection;
  if (sqlState == QLatin1String("08S01") || sqlState == QLatin1String("08001") ||
      sqlState == QLatin1String("08007")) {
    return adProviderError;
  }
  if (sqlState.startsWith(QLatin1String("23"))) return adConstraintViolation;
  if (sqlState == QLatin1String("HYT00"))
    return adCommandTimeout;  // as the embedded engine says it
  return adSqlError;
}

int odbcAdoType(int sqlType, const QString& typeName) {
  switch (sqlType) {
    case SQL_CHAR:
      return adChar;
    case SQL_VARCHAR:
      return adVarChar;
    case SQL_LONGVARCHAR:
      return adLongVarChar;
    case SQL_WCHAR:
      return adWChar;
    case SQL_WVARCHAR:
      return adVarWChar;
    case SQL_WLONGVARCHAR:
      return adLongVarWChar;
    case SQL_SMALLINT:
      return adSmallInt;
    case SQL_INTEGER:
      return adInteger;
    case SQL_TINYINT:
      return adUnsignedTinyInt;
    case SQL_BIGINT:
      return adBigInt;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      // SQL Server's money types reach ODBC as decimals; ADO calls them currency.
      if (typeName.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ||
          typeName.compare(QLatin1String("smallmoney"), Qt::CaseInsensitive) == 0) {
        return adCurrency;
      }
      return adNumeric;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return adDouble;
    case SQL_REAL:
      return adSingle;
    case SQL_BIT:
      return adBoolean;
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
      return adDBTimeStamp;
    case SQL_TYPE_DATE:
      return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
      return adDBTime;
    case SQL_BINARY:
      return adBinary;
    case SQL_VARBINARY:
      return adVarBinary;
    case SQL_LONGVARBINARY:
      return adLongVarBinary;
    case SQL_GUID:
      return adGUID;
    default:
      return adVarWChar;  // read as text: datetimeoffset, sql_variant, xml, ...
  }
}

// Works in two steps: the batch is cut into upper-case words, then the words are walked for BEGIN
// TRAN, COMMIT and ROLLBACK. From before = 0, "BEGIN TRAN; UPDATE T SET A=1; COMMIT" goes to 1 and
// back to 0. Conditions are not evaluated, so the result is an estimate from the text alone.
int odbcTranCountAfter(const QString& batch, int before) {
  // Words outside literals, identifiers in brackets or quotes, and comments.
  QStringList words;
  const QString text = batch;
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      qsizetype end = text.indexOf(close, i + 1);
      // A doubled quote belongs to the literal: for 'it''s' the first hit at 3 is followed by
      // another quote, so the search goes on from 5 and ends at 6.
      while (end >= 0 && close != QLatin1Char(']') && end + 1 < text.size() &&
             text.at(end + 1) == close) {
        end = text.indexOf(close, end + 2);
      }
      i = end < 0 ? text.size() : end + 1;
      words.append(QString());  // a literal breaks a keyword sequence
    } else if (c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-')) {
      const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? text.size() : end + 1;
    } else if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? text.size() : end + 2;
    } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
               c == QLatin1Char('#')) {
      // @ and # belong to words, so a variable @TRAN is not taken for the keyword.
      qsizetype end = i;
      while (end < text.size() &&
             (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_') ||
              text.at(end) == QLatin1Char('@') || text.at(end) == QLatin1Char('#'))) {
        ++end;
      }
      words.append(text.mid(i, end - i).toUpper());
      i = end;
    } else {
      if (c == QLatin1Char(';') || c == QLatin1Char('(') || c == QLatin1Char(','))
        words.append(QString());
      ++i;
    }
  }
  auto isTran = [](const QString& word) {
    return word == QLatin1String("TRAN") || word == QLatin1String("TRANSACTION");
  };
  int count = before;
  for (qsizetype w = 0; w < words.size(); ++w) {
    const QString& word = words.at(w);
    const QString next = w + 1 < words.size() ? words.at(w + 1) : QString();
    if (word == QLatin1String("BEGIN")) {
      // BEGIN DISTRIBUTED TRAN has a word in between, so the third one is tested; BEGIN TRY or a
      // plain block opens no transaction.
      const QString tran =
          next == QLatin1String("DISTRIBUTED") && w + 2 < words.size() ? words.at(w + 2) : next;
      if (isTran(tran)) ++count;
    } else if (word == QLatin1String("COMMIT")) {
      // COMMIT closes one level and stops at 0, whereas ROLLBACK below ends all levels at once.
      count = std::max(0, count - 1);
    } else if (word == QLatin1String("ROLLBACK")) {
      if (next != QLatin1String("TO")) count = 0;  // ROLLBACK TO a savepoint keeps the transaction
    }
  }
  return count;
}

// The engine starts without handles; the first open allocates them.
std::unique_ptr<Engine> createOdbcEngine() { return std::make_unique<OdbcEngine>(); }

}  // namespace ado
