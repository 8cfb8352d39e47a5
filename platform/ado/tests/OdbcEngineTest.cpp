// The ODBC engine run for real through the SQLite ODBC driver ("SQLite3" in odbcinst.ini).

#include "platform/ado/OdbcEngine.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <clocale>
#include <map>
#include <string>

namespace ado {
namespace {

// Gives each test its own database file with one empty CLIENTES table, reached through the real
// driver, so row counts start at zero and no test sees another's rows.
class OdbcSqlite : public ::testing::Test {
 protected:
  // The ASSERTs matter here: after a fatal failure in SetUp gtest skips the test body, which uses
  // engine_ without checking it.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    engine_ = createOdbcEngine();
    ASSERT_NE(engine_, nullptr);
    std::vector<EngineError> errors;
    ASSERT_TRUE(engine_->open(connectionString(), 5, errors)) << firstError(errors);
    ASSERT_TRUE(engine_->isOpen());
    run("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(40) NOT NULL, SALDO DOUBLE, "
        "ALTA DATETIME, ACTIVO BIT, FOTO BLOB)");
  }

  // Names the same file throughout a test, so a second engine, or the same one opened again, finds
  // the table and rows already there.
  QString connectionString() const {
    return QStringLiteral("Driver=SQLite3;Database=%1;Connect Timeout=5")
        .arg(dir_.filePath("odbc.db"));
  }

  // Gives an empty text when there are no errors, so it can follow any assertion without looking
  // at the list first.
  static std::string firstError(const std::vector<EngineError>& errors) {
    return errors.empty() ? std::string() : errors.front().description.toStdString();
  }

  // For statements that must succeed. It returns a value, so it can't use ASSERT, and the test
  // goes on after a failure. Tests that expect an error call engine_->execute themselves.
  EngineOutcome run(const QString& sql) {
    EngineOutcome outcome = engine_->execute(sql, 10);
    EXPECT_TRUE(outcome.errors.empty()) << sql.toStdString() << ": " << firstError(outcome.errors);
    return outcome;
  }

  // Declared before engine_ and so destroyed after it: the engine goes first, then the directory
  // with the database file.
  QTemporaryDir dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(OdbcSqlite, FetchesTextWithAccentsNumbersDatesAndNullWithAdoTypes) {
  EXPECT_EQ(run("INSERT INTO CLIENTES VALUES (1, 'Añejo Ñandú ¿qué?', 1234.5, '2026-12-20 "
                "10:11:12.345', 1, "
                "X'00FF10')")
                .recordsAffected,
            1);
  // Leaves four columns out and stores an empty text, so that the second row can tell '' from
  // NULL.
  run("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (2, '')");

  const EngineOutcome outcome =
      run("SELECT ID, NOMBRE, SALDO, ALTA, ACTIVO, FOTO, ID * 2 AS DOBLE "
          "FROM CLIENTES ORDER BY ID");
  ASSERT_EQ(outcome.results.size(), 1u);
  const EngineResult& result = outcome.results.front();
  ASSERT_EQ(result.columns.size(), 7u);
  // In the order of the SELECT list, because the loop pairs them by index. DOBLE is an expression
  // with no column behind it and must still come out as an integer.
  struct {
    const char* name;
    int type;
  } expected[] = {{"ID", adInteger},       {"NOMBRE", adVarChar}, {"SALDO", adDouble},
                  {"ALTA", adDBTimeStamp}, {"ACTIVO", adBoolean}, {"FOTO", adBinary},
                  {"DOBLE", adInteger}};
  for (size_t i = 0; i < result.columns.size(); ++i) {
    EXPECT_EQ(result.columns[i].name.toStdString(), expected[i].name);
    EXPECT_EQ(result.columns[i].type, expected[i].type) << expected[i].name;
  }
  // The 40 is the length declared in VARCHAR(40), not that of the longest value stored.
  EXPECT_EQ(result.columns[1].definedSize, 40);
  EXPECT_EQ(result.columns[1].baseTable, QLatin1String("CLIENTES"));

  ASSERT_EQ(result.rows.size(), 2u);
  const auto& full = result.rows[0];
  EXPECT_EQ(full[0], QVariant(1));
  EXPECT_EQ(full[1].toString(), QStringLiteral("Añejo Ñandú ¿qué?"));
  EXPECT_DOUBLE_EQ(full[2].toDouble(), 1234.5);
  // The fraction of the second must survive: .345 in the text is 345 milliseconds here.
  EXPECT_EQ(full[3].toDateTime(), QDateTime(QDate(2026, 12, 20), QTime(10, 11, 12, 345)));
  EXPECT_EQ(full[4], QVariant(true));
  EXPECT_EQ(full[5].toByteArray(), QByteArray::fromHex("00FF10"));
  EXPECT_EQ(full[6], QVariant(2));

  const auto& empty = result.rows[1];
  // A QString can be null as well as empty, so both the QVariant and the string inside it are
  // checked; otherwise '' could pass for a database NULL.
  EXPECT_FALSE(empty[1].isNull());
  EXPECT_FALSE(empty[1].toString().isNull());
  EXPECT_TRUE(empty[1].toString().isEmpty());
  for (int column : {2, 3, 4, 5}) EXPECT_TRUE(empty[column].isNull()) << "column " << column;
}

// A workstation whose locale is not UTF-8 (or none at all) stores and reads the same text.
TEST_F(OdbcSqlite, TextKeepsEveryCharacterWhateverTheProcessLocale) {
  // With nullptr setlocale only asks. The text it points to may be overwritten by the next call,
  // hence the copy kept for restoring.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const QString text = QStringLiteral("Añejo Ñandú ¿qué? €ü");
  int id = 0;
  // The empty name takes the locale from the environment.
  for (const char* locale : {"C", "POSIX", ""}) {
    // A locale the system doesn't have is skipped. Only those that were set advance id, so the
    // check at the end proves that at least one ran.
    if (!std::setlocale(LC_ALL, locale)) continue;
    ++id;
    // A new engine, opened after the change: the one from SetUp was connected under the earlier
    // locale.
    auto engine = createOdbcEngine();
    std::vector<EngineError> errors;
    ASSERT_TRUE(engine->open(connectionString(), 5, errors)) << firstError(errors);
    const EngineOutcome insert = engine->execute(
        QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (%1, '%2')").arg(id).arg(text),
        10);
    EXPECT_TRUE(insert.errors.empty()) << locale << ": " << firstError(insert.errors);
    // Reading the text back isn't enough, as a wrong encoding applied both ways would cancel out.
    // hex() shows the stored bytes in plain ASCII, which no locale alters.
    const EngineOutcome read = engine->execute(
        QStringLiteral("SELECT NOMBRE, hex(NOMBRE) FROM CLIENTES WHERE ID = %1").arg(id), 10);
    ASSERT_EQ(read.results.size(), 1u) << locale;
    ASSERT_EQ(read.results[0].rows.size(), 1u) << locale;
    EXPECT_EQ(read.results[0].rows[0][0].toString(), text) << "locale \"" << locale << '"';
    // stored as UTF-8, as the embedded engine writes it
    EXPECT_EQ(read.results[0].rows[0][1].toString(),
              QString::fromLatin1(text.toUtf8().toHex().toUpper()))
        << locale;
  }
  // The locale is shared by the whole process, so the tests that follow would otherwise run under
  // the last one set.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_GT(id, 0);
}

// The text is compared whole, so a character lost or doubled where two pieces join would show. The
// blob is random, so only its length can be checked.
TEST_F(OdbcSqlite, ReadsValuesLongerThanOneBuffer) {
  const QString text(5000, QChar(0x00F1));  // 10000 bytes as UTF-16
  run(QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRE, FOTO) VALUES (1, '%1', randomblob(20000))")
          .arg(text));
  const EngineOutcome outcome = run("SELECT NOMBRE, FOTO FROM CLIENTES");
  ASSERT_EQ(outcome.results.size(), 1u);
  ASSERT_EQ(outcome.results[0].rows.size(), 1u);
  EXPECT_EQ(outcome.results[0].rows[0][0].toString(), text);
  EXPECT_EQ(outcome.results[0].rows[0][1].toByteArray().size(), 20000);
}

TEST_F(OdbcSqlite, RecordsAffectedCountsRowsAndNone) {
  run("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'a')");
  run("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (2, 'b')");
  EXPECT_EQ(run("UPDATE CLIENTES SET SALDO = 1").recordsAffected, 2);
  // ODBC may answer SQL_NO_DATA to a DELETE that hits no row. That has to come out as a count of
  // 0, and run() also checks that it isn't reported as an error.
  EXPECT_EQ(run("DELETE FROM CLIENTES WHERE ID > 100").recordsAffected, 0);
}

// The driver reports the general state HY000, so the number can't be the -2147217873 that
// SqlStatesToAdoNumbers expects for 23000. What tells the two constraints apart here is the
// description; the native code is 19 for both.
TEST_F(OdbcSqlite, ConstraintFailuresComeBackThroughErrorsWithTheNativeNumber) {
  run("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'a')");
  struct {
    const char* sql;
    const char* words;
  } cases[] = {
      {"INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'otra vez')", "UNIQUE constraint failed"},
      {"INSERT INTO CLIENTES (ID, NOMBRE) VALUES (2, NULL)", "NOT NULL constraint failed"},
  };
  for (const auto& c : cases) {
    const EngineOutcome outcome = engine_->execute(QString::fromUtf8(c.sql), 10);
    ASSERT_EQ(outcome.errors.size(), 1u) << c.sql;
    const EngineError& error = outcome.errors.front();
    EXPECT_EQ(error.nativeError, 19) << c.sql;  // SQLITE_CONSTRAINT
    EXPECT_EQ(error.sqlState, QLatin1String("HY000"));
    EXPECT_EQ(error.number, -2147217900);  // the driver gives no 23xxx state
    EXPECT_TRUE(error.description.contains(QLatin1String(c.words)))
        << error.description.toStdString();
    EXPECT_EQ(error.source, QLatin1String("Microsoft OLE DB Provider for ODBC Drivers"));
  }
  // Only the first row is left: neither refused INSERT stored anything.
  EXPECT_EQ(run("SELECT COUNT(*) FROM CLIENTES").results[0].rows[0][0], QVariant(1));
}

TEST_F(OdbcSqlite, ABatchTheDriverRefusesIsAnErrorAndRunsNothing) {
  // This driver takes one statement at a time; SQL Server runs the whole batch.
  const EngineOutcome outcome = engine_->execute(
      "INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'a'); INSERT INTO CLIENTES (ID, NOMBRE) VALUES "
      "(2, 'b')",
      10);
  ASSERT_FALSE(outcome.errors.empty());
  EXPECT_TRUE(outcome.errors.front().description.contains(QLatin1String("one SQL statement")));
  // The first INSERT is valid by itself, so a count of 0 shows that the batch was refused before
  // any of it ran.
  EXPECT_EQ(run("SELECT COUNT(*) FROM CLIENTES").results[0].rows[0][0], QVariant(0));
}

TEST_F(OdbcSqlite, OpenSchemaListsTablesAndColumnsOfExactlyTheNamedTable) {
  // "_" is a wildcard for the catalogue functions: TAXUSUARIOS must not leak into TA_USUARIOS.
  run("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(20) NOT NULL, ADMINISTRADOR SMALLINT)");
  // Its single column, OTRA, would turn up as a third row below if the underscore matched the X.
  run("CREATE TABLE TAXUSUARIOS (OTRA INTEGER)");
  run("CREATE VIEW V_CLIENTES AS SELECT ID FROM CLIENTES");

  std::vector<EngineError> errors;
  const EngineResult tables = engine_->tables(QString(), errors);
  ASSERT_TRUE(errors.empty()) << firstError(errors);
  ASSERT_EQ(tables.columns.size(), 4u);
  EXPECT_EQ(tables.columns[2].name, QLatin1String("TABLE_NAME"));
  // Looked up by name, because the order of the tables isn't fixed here and CLIENTES is in the
  // list as well.
  std::map<QString, QString> types;
  for (const auto& row : tables.rows) types[row[2].toString()] = row[3].toString();
  EXPECT_EQ(types[QStringLiteral("TA_USUARIOS")], QLatin1String("TABLE"));
  EXPECT_EQ(types[QStringLiteral("V_CLIENTES")], QLatin1String("VIEW"));

  // Lower case on purpose: the table was created as TA_USUARIOS and must be found whatever the
  // case of the name asked for.
  const EngineResult columns = engine_->columns(QStringLiteral("ta_usuarios"), errors);
  ASSERT_TRUE(errors.empty()) << firstError(errors);
  const QStringList names = {
      "TABLE_CATALOG",     "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME",
      "ORDINAL_POSITION",  "IS_NULLABLE",  "DATA_TYPE",  "CHARACTER_MAXIMUM_LENGTH",
      "NUMERIC_PRECISION", "NUMERIC_SCALE"};
  ASSERT_EQ(columns.columns.size(), size_t(names.size()));
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(columns.columns[size_t(i)].name, names[i]);
  ASSERT_EQ(columns.rows.size(), 2u);
  const auto& nombre = columns.rows[0];
  EXPECT_EQ(nombre[3], QVariant(QStringLiteral("NOMBRE")));
  EXPECT_EQ(nombre[4], QVariant(1));
  EXPECT_EQ(nombre[5], QVariant(false));
  EXPECT_EQ(nombre[6], QVariant(int(adChar)));  // schema rowsets give the base type
  EXPECT_EQ(nombre[7].toInt(), 20);
  const auto& admin = columns.rows[1];
  EXPECT_EQ(admin[3], QVariant(QStringLiteral("ADMINISTRADOR")));
  EXPECT_EQ(admin[4], QVariant(2));
  EXPECT_EQ(admin[5], QVariant(true));
  EXPECT_EQ(admin[6], QVariant(int(adSmallInt)));
  // A character length makes no sense for a number, so it is NULL rather than 0.
  EXPECT_TRUE(admin[7].isNull());

  const EngineResult all = engine_->columns(QString(), errors);
  // The 7 are the six columns of CLIENTES plus OTRA; the view's own column may add to them, hence
  // at least and not exactly.
  EXPECT_GE(all.rows.size(), columns.rows.size() + 7);  // every table's columns
}

// The same number arrives by two ways: execute returns it inside its outcome, while tables adds it
// to the caller's list.
TEST_F(OdbcSqlite, ClosedConnectionIsReportedWithAdoNumber) {
  engine_->close();
  EXPECT_FALSE(engine_->isOpen());
  const EngineOutcome outcome = engine_->execute("SELECT 1", 10);
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].number, 3709);
  std::vector<EngineError> errors;
  engine_->tables(QString(), errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, 3709);

  // And it opens again on the same engine.
  errors.clear();
  ASSERT_TRUE(engine_->open(connectionString(), 5, errors));
  // The table made in SetUp is still there, so closing left the file and its contents in place.
  EXPECT_EQ(run("SELECT COUNT(*) FROM CLIENTES").results[0].rows[0][0], QVariant(0));
}

// SQLite accepts these same words, so each text moves both the engine's counter and the real
// transaction. The last count shows that the row was really rolled back, not just that the counter
// went to 0.
TEST_F(OdbcSqlite, TransactionCountFollowsTheBatchText) {
  EXPECT_EQ(engine_->tranCount(), 0);
  run("BEGIN TRANSACTION");
  EXPECT_EQ(engine_->tranCount(), 1);
  run("INSERT INTO CLIENTES (ID, NOMBRE) VALUES (1, 'a')");
  run("ROLLBACK TRANSACTION");
  EXPECT_EQ(engine_->tranCount(), 0);
  EXPECT_EQ(run("SELECT COUNT(*) FROM CLIENTES").results[0].rows[0][0], QVariant(0));
}

TEST(OdbcOpen, FailuresGiveAdoNumbersAndNoPassword) {
  // With this variable set the Oracle case could get past the mapping and fail later with another
  // number.
  qunsetenv("ORVOLAN_ODBC_ORACLE_DRIVER");
  // The first string passes the mapping and fails when the driver is looked up. The other two are
  // refused by the mapping itself, one for lack of a driver setting and one for an unknown
  // provider, and both give 3706.
  struct {
    const char* connection;
    long number;
  } cases[] = {
      {"Driver=NoHayTalDriver;Database=x;PWD=clave123", -2147467259},
      {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=clave123;", 3706},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Password=clave123", 3706},
  };
  for (const auto& c : cases) {
    auto engine = createOdbcEngine();
    std::vector<EngineError> errors;
    EXPECT_FALSE(engine->open(QString::fromUtf8(c.connection), 1, errors)) << c.connection;
    EXPECT_FALSE(engine->isOpen());
    ASSERT_FALSE(errors.empty()) << c.connection;
    EXPECT_EQ(errors[0].number, c.number) << c.connection;
    // ODBC can return several records for one failure, so each of them is searched for the
    // password, not just the first.
    for (const auto& error : errors)
      EXPECT_FALSE(error.description.contains(QLatin1String("clave123")));
  }
}

TEST(OdbcOpen, SqlServerThatDoesNotAnswerIsALostConnectionOfTheSqlServerProvider) {
  // Through FreeTDS for real: nothing listens on port 1.
  auto engine = createOdbcEngine();
  std::vector<EngineError> errors;
  EXPECT_FALSE(
      engine->open(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =ORVOLAN;UId=sa;"
                                  "Pwd=clave123;Connect Timeout=3;"),
                   3, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].number, -2147467259);
  // Class 08 is the SQLSTATE group for connection failures; the exact state is left open.
  EXPECT_TRUE(errors[0].sqlState.startsWith(QLatin1String("08")))
      << errors[0].sqlState.toStdString();
  // The source names the SQL Server provider because the string asked for SQLOLEDB; the SQLite
  // tests above get the one for ODBC drivers. Driver messages usually begin with bracketed names,
  // and these must be gone from the description.
  for (const auto& error : errors) {
    EXPECT_EQ(error.source, QLatin1String("Microsoft OLE DB Provider for SQL Server"));
    EXPECT_FALSE(error.description.startsWith(QLatin1Char('['))) << error.description.toStdString();
    EXPECT_FALSE(error.description.contains(QLatin1String("clave123")));
  }
}

// The same state can mean different things by moment: HYT00 gives -2147217871 for a statement but
// -2147467259 while connecting. The native number counts too: when connecting, 42000 with 18456
// gets the number of 28000, and with 4060 it doesn't.
TEST(OdbcMappings, SqlStatesToAdoNumbers) {
  struct {
    const char* state;
    long native;
    bool connecting;
    long number;
  } cases[] = {
      {"23000", 2627, false, -2147217873}, {"23505", 0, false, -2147217873},
      {"42S02", 208, false, -2147217900},  {"HY000", 19, false, -2147217900},
      {"HYT00", 0, false, -2147217871},    {"08S01", 0, false, -2147467259},
      {"08003", 0, false, 3709},           {"08004", 911, false, -2147217900},
      {"08001", 0, true, -2147467259},     {"HYT00", 0, true, -2147467259},
      {"28000", 18456, true, -2147217843}, {"42000", 18456, true, -2147217843},
      {"42000", 4060, true, -2147467259},  {"IM002", 0, true, -2147467259},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(odbcErrorNumber(QLatin1String(c.state), c.native, c.connecting), c.number)
        << c.state << " " << c.native << " " << c.connecting;
  }
}

// The ODBC type alone doesn't decide: SQL_DECIMAL gives adNumeric for decimal but adCurrency for
// money, so the type name is passed as well. SQL_FLOAT is double precision in ODBC, and only
// SQL_REAL becomes adSingle.
TEST(OdbcMappings, SqlTypesToAdoTypes) {
  struct {
    int sqlType;
    const char* typeName;
    int adoType;
  } cases[] = {
      {SQL_VARCHAR, "varchar", adVarChar},
      {SQL_WVARCHAR, "nvarchar", adVarWChar},
      {SQL_CHAR, "char", adChar},
      {SQL_INTEGER, "int", adInteger},
      {SQL_SMALLINT, "smallint", adSmallInt},
      {SQL_TINYINT, "tinyint", 17},
      {SQL_BIGINT, "bigint", adBigInt},
      {SQL_NUMERIC, "numeric", adNumeric},
      {SQL_DECIMAL, "decimal", adNumeric},
      {SQL_DECIMAL, "money", adCurrency},
      {SQL_DOUBLE, "float", adDouble},
      {SQL_FLOAT, "float", adDouble},
      {SQL_REAL, "real", adSingle},
      {SQL_BIT, "bit", adBoolean},
      {SQL_TYPE_TIMESTAMP, "datetime", adDBTimeStamp},
      {SQL_VARBINARY, "varbinary", adVarBinary},
      {SQL_LONGVARBINARY, "image", adLongVarBinary},
      {SQL_WLONGVARCHAR, "ntext", adLongVarWChar},
      {SQL_GUID, "uniqueidentifier", adGUID},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(odbcAdoType(c.sqlType, QLatin1String(c.typeName)), c.adoType) << c.typeName;
  }
}

// Each BEGIN TRAN adds one, COMMIT takes one away but never goes below 0, and ROLLBACK clears all,
// so 3 becomes 0. ROLLBACK TO a name leaves the count alone. Words inside quotes, brackets or
// comments don't count, nor does the BEGIN that opens a block after IF. Statements need no
// separator: the third row has two BEGINs in one run of text and ends at 2.
TEST(OdbcMappings, TransactionCountFromBatchText) {
  struct {
    const char* batch;
    int before;
    int after;
  } cases[] = {
      {"BEGIN TRANSACTION", 0, 1},
      {"begin tran\nINSERT INTO T VALUES (1)\ncommit tran", 0, 0},
      {"BEGIN TRANSACTION INSERT INTO T VALUES (1) BEGIN TRAN", 0, 2},
      {"COMMIT TRANSACTION", 2, 1},
      {"COMMIT TRANSACTION", 0, 0},
      {"ROLLBACK TRANSACTION", 3, 0},
      {"ROLLBACK TO punto", 1, 1},
      {"SELECT 'BEGIN TRANSACTION' AS X", 0, 0},
      {"-- BEGIN TRANSACTION\nSELECT 1", 0, 0},
      {"/* COMMIT */ SELECT [ROLLBACK] FROM T", 1, 1},
      {"IF 1 = 1 BEGIN UPDATE T SET A = 1 END", 0, 0},
      {"BEGIN DISTRIBUTED TRANSACTION", 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(odbcTranCountAfter(QString::fromUtf8(c.batch), c.before), c.after) << c.batch;
  }
}

}  // namespace
}  // namespace ado
