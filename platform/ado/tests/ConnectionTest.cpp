/*
 * Covers the life of a Connection: reading its string, opening, running statements, reporting
 * errors, listing the schema and losing the server. Most tests use the demo SQLite file through
 * the fixture's open cnn and expect SQL Server's numbers and wording from it. Changes by another
 * station are made behind cnn's back, in places through a raw sqlite3 handle. Where a real server
 * would be needed, the engine factory is replaced by one that gives a FakeEngine, or no engine.
 */
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>

#include "DemoDatabase.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/testing/FakeEngine.h"

using namespace ado;

namespace {

using ConnectionTest = DemoDatabase;

// value takes several names for one setting: only Server is in the text, so it answers for "Data
// Source" too. The quoted password keeps its semicolon. An SQLite connection needs the server name
// to be exactly sqlite in any case, so sqlite2 does not count.
TEST(ConnectionStringTest, KeysAreTrimmedAndIgnoreCaseAndValuesMayBeQuoted) {
  const ConnectionString cs(QStringLiteral(
      "PROVIDER=SQLOLEDB;Server=sqlite;Database =demo;UId=x;Pwd=\"a;b\";Connect Timeout=5;"));
  EXPECT_EQ(cs.value({"database"}), QStringLiteral("demo"));
  EXPECT_EQ(cs.value({"Data Source", "SERVER"}), QStringLiteral("sqlite"));
  EXPECT_EQ(cs.value({"pwd"}), QStringLiteral("a;b"));
  EXPECT_EQ(cs.value({"connect timeout"}), QStringLiteral("5"));
  EXPECT_TRUE(isSqliteConnection(QStringLiteral("Data Source = SQLite ;Initial Catalog=x")));
  EXPECT_FALSE(isSqliteConnection(QStringLiteral("Provider=SQLOLEDB;Server=sqlite2;Database=x")));
  EXPECT_FALSE(
      isSqliteConnection(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;")));
}

TEST_F(ConnectionTest, OpensTheDatabaseByNameOrByPath) {
  // By name, by full path, and by path with odd case and blanks around keys and values.
  const QString strings[] = {
      connectionString(),
      QStringLiteral("Provider=SQLOLEDB;Data Source=SQLite;Database=") + file(),
      QStringLiteral("server = SQLITE ; database = ") + file() + QStringLiteral(" ;"),
  };
  for (const QString& s : strings) {
    auto c = std::make_shared<Connection>();
    EXPECT_TRUE(c->Open(s)) << s.toStdString() << ": " << firstError(*c);
    EXPECT_EQ(c->State(), adStateOpen);
    EXPECT_EQ(c->Errors().Count(), 0);
    RecordsetPtr rs = c->Execute(QStringLiteral("SELECT COUNT(*) FROM T_ART"));
    ASSERT_EQ(rs->State(), adStateOpen) << firstError(*c);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 3);
  }
  EXPECT_EQ(cnn->DefaultDatabase(), QStringLiteral("demo"));
  // The name already in use, in another case, is accepted.
  EXPECT_TRUE(cnn->setDefaultDatabase(QStringLiteral("DEMO")));
}

// Tried with a bare name and with a full path, since the two are resolved differently.
TEST_F(ConnectionTest, MissingDatabaseFailsWithoutCreatingOne) {
  const QString missing[] = {QStringLiteral("nada"), folder() + QStringLiteral("/otra.db")};
  for (const QString& name : missing) {
    auto c = std::make_shared<Connection>();
    EXPECT_FALSE(c->Open(connectionString(name)));
    EXPECT_EQ(c->State(), adStateClosed);
    ASSERT_EQ(c->Errors().Count(), 1) << name.toStdString();
    EXPECT_EQ(c->Errors()(0).NativeError(), 4060);
    EXPECT_EQ(c->Errors()(0).Number(), adProviderError);
    // The failure is found both in the collection and through lastError.
    EXPECT_EQ(c->lastError().Number(), adProviderError);
    EXPECT_TRUE(c->Errors()(0).Description().startsWith(
        QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(name)));
  }
  // SQLite creates a missing file when opened in its default mode, so a failed open must also be
  // shown to have left nothing on disk.
  EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/datos/nada.db")));
  EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/otra.db")));
  // Switching fails with 911, where opening fails with 4060, and the connection stays on the
  // database it had.
  EXPECT_FALSE(cnn->setDefaultDatabase(QStringLiteral("nada")));
  EXPECT_EQ(cnn->Errors()(0).NativeError(), 911);
  EXPECT_EQ(cnn->DefaultDatabase(), QStringLiteral("demo"));
}

TEST_F(ConnectionTest, ServerStringWithoutAnEngineFailsClearly) {
  // The factory gives a null engine, which Open must turn into an ordinary error with a text.
  Connection::setEngineFactory([](const QString&) { return std::unique_ptr<Engine>(); });
  auto c = std::make_shared<Connection>();
  EXPECT_FALSE(
      c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=CENTRAL;Database =demo;UId=x;Pwd=y;")));
  ASSERT_EQ(c->Errors().Count(), 1);
  EXPECT_EQ(c->Errors()(0).Number(), adProviderError);
  EXPECT_FALSE(c->Errors()(0).Description().isEmpty());
}

// User and password are passed as separate arguments but reach the engine inside one string. Both
// contain characters that would split that string if they were written bare.
TEST(ConnectionOpenTest, UserAndPasswordArgumentsStayOneValueEach) {
  FakeEngine::Script server;
  QString given;
  Connection::setEngineFactory([&](const QString& text) {
    // Keeps the string as the factory receives it, after Open has added the credentials.
    given = text;
    return std::make_unique<FakeEngine>(&server);
  });
  auto c = std::make_shared<Connection>();
  EXPECT_TRUE(c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=CENTRAL;Database=demo"),
                      QStringLiteral("ana;Database=otra"), QStringLiteral(" a;b}c ")));
  Connection::setEngineFactory({});
  const ConnectionString cs(given);
  EXPECT_EQ(cs.value({"User ID"}), QStringLiteral("ana;Database=otra"));
  EXPECT_EQ(cs.value({"Password"}), QStringLiteral(" a;b}c "));
  EXPECT_FALSE(cs.has("b}c "));
  // Three pairs from the text plus User ID and Password. A sixth would mean the user's
  // ";Database=otra" had become a key, and the third pair is still the original database.
  ASSERT_EQ(cs.pairs().size(), 5u);
  EXPECT_EQ(cs.pairs()[2].second, QStringLiteral("demo"));
}

// Running a statement on a closed connection gives adErrInvalidConnection, while OpenSchema and
// Close give adErrObjectClosed. A recordset that fails to open reports on the connection as well.
TEST_F(ConnectionTest, ClosedConnectionReportsAdoErrors) {
  cnn->Close();
  EXPECT_EQ(cnn->State(), adStateClosed);
  auto rs = std::make_shared<Recordset>();
  const struct {
    const char* what;
    std::function<void()> call;
    long number;
  } cases[] = {
      {"Execute", [&] { cnn->Execute(QStringLiteral("SELECT 1")); }, adErrInvalidConnection},
      {"Recordset.Open", [&] { rs->Open(QStringLiteral("SELECT 1"), cnn); },
       adErrInvalidConnection},
      {"OpenSchema", [&] { cnn->OpenSchema(adSchemaTables); }, adErrObjectClosed},
      {"Close", [&] { cnn->Close(); }, adErrObjectClosed},
  };
  // Exactly one error each time: a call's error replaces that of the call before.
  for (const auto& c : cases) {
    c.call();
    ASSERT_EQ(cnn->Errors().Count(), 1) << c.what;
    EXPECT_EQ(cnn->Errors()(0).Number(), c.number) << c.what;
    EXPECT_EQ(cnn->lastError().Number(), c.number) << c.what;
    EXPECT_EQ(cnn->Errors()(0).Description(), errorText(c.number)) << c.what;
  }
  EXPECT_EQ(rs->State(), adStateClosed);
  // A closed recordset raises here instead of filling Errors, which is why code that walks rows
  // checks State first.
  try {
    (void)rs->EOF();
    ADD_FAILURE() << "EOF on a closed recordset must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Number(), adErrObjectClosed);
  }
  // Reopening the same object works again.
  EXPECT_TRUE(cnn->Open(connectionString()));
  // Opening twice is refused, yet the connection that was already open is left as it was.
  EXPECT_FALSE(cnn->Open(connectionString()));
  EXPECT_EQ(cnn->Errors()(0).Number(), adErrObjectOpen);
  EXPECT_EQ(cnn->State(), adStateOpen);
}

TEST_F(ConnectionTest, DuplicateKeyStopsTheBatchAndRollbackUndoesEarlierStatements) {
  // The third insert repeats the TC and NUMERO of the first, so two rows precede the failure and
  // one follows it.
  const QStringList inserts = {
      QStringLiteral("INSERT INTO T_MOV (TC, NUMERO, IMPORTE) VALUES ('  FC', 1, 10)"),
      QStringLiteral("INSERT INTO T_MOV (TC, NUMERO, IMPORTE) VALUES ('  FC', 2, 20)"),
      QStringLiteral("INSERT INTO T_MOV (TC, NUMERO, IMPORTE) VALUES ('  FC', 1, 30)"),
      QStringLiteral("INSERT INTO T_MOV (TC, NUMERO, IMPORTE) VALUES ('  FC', 3, 40)"),
  };
  // The same statements apart by semicolons and by carriage returns must behave alike, down to the
  // point where the batch stops.
  const QString batches[] = {
      QStringLiteral("BEGIN TRANSACTION;\n") + inserts.join(QStringLiteral(";\n")),
      // As the save batches are sent: statements apart by a carriage return only.
      // Needs the T-SQL layer to split statements at line breaks.
      QStringLiteral("BEGIN TRANSACTION \r\r\r") + inserts.join(QLatin1Char('\r')) +
          QLatin1Char('\r'),
  };
  for (const QString& batch : batches) {
    SCOPED_TRACE(batch.toStdString());
    cnn->Execute(batch);
    ASSERT_EQ(cnn->Errors().Count(), 2) << firstError(*cnn);
    const Error& e = cnn->Errors()(0);
    EXPECT_EQ(e.NativeError(), 2627);
    EXPECT_EQ(e.Number(), adConstraintViolation);
    EXPECT_EQ(e.SQLState(), QStringLiteral("23000"));
    EXPECT_EQ(e.Source(), QStringLiteral("Microsoft OLE DB Provider for SQL Server"));
    EXPECT_EQ(e.Description(),
              QStringLiteral(
                  "Violation of PRIMARY KEY constraint 'PK_T_MOV'. Cannot insert duplicate key in "
                  "object 'dbo.T_MOV'."));
    EXPECT_EQ(cnn->Errors()(1).NativeError(), 3621);
    // The failed insert does not undo the transaction: it is still open, with the two earlier rows
    // in it.
    EXPECT_EQ(cnn->tranCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_MOV")).toInt(),
              2);  // the 4th never ran

    // Also needed for the next batch, which inserts the same keys and starts a transaction of its
    // own.
    cnn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
    EXPECT_EQ(cnn->tranCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_MOV")).toInt(), 0);
  }
}

// Each statement breaks one rule, and the first error must carry both SQL Server's native number
// and the ADO number it maps to. A repeated primary key gives 2627 and a repeated unique index
// 2601; foreign key and check failures share 547.
TEST_F(ConnectionTest, ConstraintAndSqlFailuresUseSqlServerNumbers) {
  const struct {
    const char* sql;
    long native;
    long number;
    const char* description;  // start of SQL Server's text
  } cases[] = {
      {"INSERT INTO T_ART (ID, CODIGO) VALUES (1, 'Z1')", 2627, adConstraintViolation,
       "Violation of PRIMARY KEY constraint 'PK_T_ART'. Cannot insert duplicate key in object "
       "'dbo.T_ART'."},
      {"INSERT INTO T_ART (CODIGO) VALUES ('A1')", 2601, adConstraintViolation,
       "Cannot insert duplicate key row in object 'dbo.T_ART' with unique index 'IX_ART_CODIGO'."},
      {"INSERT INTO T_MOV (TC, NUMERO, ID_ART) VALUES ('  FC', 9, 99)", 547, adConstraintViolation,
       "The INSERT statement conflicted with the FOREIGN KEY constraint"},
      {"INSERT INTO T_ART (NOMBRE) VALUES ('x')", 515, adConstraintViolation,
       "Cannot insert the value NULL into column 'CODIGO', table 'demo.dbo.T_ART'; column does not "
       "allow "
       "nulls. INSERT fails."},
      {"UPDATE T_ART SET NOMBRE = 'abcdefghijklmnopqrstuvwxyz' WHERE ID = 1", 8152,
       adConstraintViolation, "String or binary data would be truncated."},
      {"INSERT INTO T_MOV (TC, NUMERO, CANT) VALUES ('  FC', 9, 0)", 547, adConstraintViolation,
       "The INSERT statement conflicted with the CHECK constraint"},
      {"SELECT * FROM NO_EXISTE", 208, adSqlError, "Invalid object name 'NO_EXISTE'."},
      // What the T-SQL layer cannot translate is a SQL error in its own words.
      {"SELECT DATENAME(month, FECHA) FROM T_ART", 0, adSqlError, "DATENAME"},
  };
  for (const auto& c : cases) {
    cnn->Execute(QString::fromUtf8(c.sql));
    ASSERT_GE(cnn->Errors().Count(), 1) << c.sql;
    const Error& e = cnn->Errors()(0);
    EXPECT_EQ(e.NativeError(), c.native) << c.sql << ": " << firstError(*cnn);
    EXPECT_EQ(e.Number(), c.number) << c.sql;
    // Only the start is compared, as the table holds just the opening words of some messages.
    EXPECT_TRUE(e.Description().startsWith(QString::fromUtf8(c.description))) << firstError(*cnn);
  }
  // For a misspelt keyword only the ADO number is fixed; the native number and wording are left
  // open.
  cnn->Execute(QStringLiteral("SELEC * FROM T_ART"));
  ASSERT_GE(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).Number(), adSqlError);
  // The update with 26 letters was refused above, so the article must still have its old name.
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM T_ART WHERE ID = 1")).toString(),
            QStringLiteral("Tornillo"));
}

TEST_F(ConnectionTest, LockedDatabaseTimesOutAfterCommandTimeout) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the update on
  // cnn has to wait for it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  cnn->setCommandTimeout(1);
  QElapsedTimer clock;
  clock.start();
  cnn->Execute(QStringLiteral("UPDATE T_ART SET CANT = 1"));
  // The timeout is one second; 900 ms leaves room for timer precision while still proving that the
  // statement waited and did not fail immediately.
  EXPECT_GE(clock.elapsed(), 900);
  ASSERT_EQ(cnn->Errors().Count(), 1) << firstError(*cnn);
  EXPECT_EQ(cnn->Errors()(0).Number(), adCommandTimeout);
  // With the lock released the same update goes through, so a timeout leaves the connection
  // usable.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  cnn->Execute(QStringLiteral("UPDATE T_ART SET CANT = 1"));
  EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
}

// Three kinds of answer: a statement without rows gives a closed recordset, adExecuteNoRecords
// gives a null pointer, and a batch of two queries gives the first with the second behind
// NextRecordset.
TEST_F(ConnectionTest, ExecuteGivesRowsForQueriesAndCountsChangedRows) {
  long affected = -1;
  RecordsetPtr rs =
      cnn->Execute(QStringLiteral("UPDATE T_ART SET CANT = 5 WHERE ID > 1"), &affected);
  // Articles 2 and 3 of the three match ID > 1.
  EXPECT_EQ(affected, 2);
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->State(), adStateClosed);
  EXPECT_EQ(cnn->Execute(QStringLiteral("SELECT 1"), &affected, adExecuteNoRecords), nullptr);
  EXPECT_EQ(affected, -1);  // a query changes no rows

  rs = cnn->Execute(
      QStringLiteral("SELECT ID FROM T_ART WHERE ID = 1; SELECT CODIGO FROM T_ART ORDER BY ID"));
  ASSERT_EQ(rs->State(), adStateOpen);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);
  EXPECT_FALSE(rs->updatable());
  RecordsetPtr next = rs->NextRecordset();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->RecordCount(), 3);
  EXPECT_EQ(next->Fields(QStringLiteral("codigo")).Value().toString(), QStringLiteral("A1"));
  // A null pointer marks the end of the results.
  EXPECT_EQ(next->NextRecordset(), nullptr);
}

// Another station (here another connection) changes the schema between two statements.
TEST_F(ConnectionTest, ASchemaChangeIsSeenByTheNextStatement) {
  const QString byView =
      QStringLiteral("SELECT COUNT(*) FROM V_FECHAS WHERE FECHA >= '20/12/2026'");
  // Run once before the view exists, so that the later run with the same text shows that the
  // failure was not kept.
  cnn->Execute(byView);
  ASSERT_EQ(cnn->Errors().Count(), 1);  // no such view yet
  // The same text is run again after the column is added: two fields now, three then.
  RecordsetPtr rs = cnn->Execute(QStringLiteral("SELECT * FROM T_NOTAS"));
  ASSERT_EQ(rs->Fields().Count(), 2);

  sql("CREATE VIEW V_FECHAS AS SELECT ID, FECHA FROM T_ART;"
      "ALTER TABLE T_NOTAS ADD COLUMN ALTA DATETIME;"
      "UPDATE T_NOTAS SET ALTA = '2026-12-20 00:00:00.000' WHERE N = 2;");
  // The date literal is read as a date only where the column is known to hold dates.
  EXPECT_EQ(scalar(byView).toInt(), 1) << firstError(*cnn);
  // The stored text is '2026-12-20 00:00:00.000', which '20/12/2026' can equal only if the new
  // column is already known as a DATETIME.
  EXPECT_EQ(
      scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTAS WHERE ALTA = '20/12/2026'")).toInt(), 1)
      << firstError(*cnn);
  rs = cnn->Execute(QStringLiteral("SELECT * FROM T_NOTAS"));
  ASSERT_EQ(rs->Fields().Count(), 3);
  EXPECT_EQ(rs->Fields(QStringLiteral("alta")).column().baseTable, QStringLiteral("T_NOTAS"));
  EXPECT_EQ(rs->Fields(QStringLiteral("alta")).Type(), adDBTimeStamp);
}

// What a field says of its column is kept for a statement run again, until another station
// makes the table again with other columns.
TEST_F(ConnectionTest, AFieldDescribesItsColumnAsTheTableIsNow) {
  sql("CREATE TABLE T_DESC (ID INT, NOMBRE VARCHAR(10));"
      "INSERT INTO T_DESC VALUES (1, 'uno');");
  // Gives type, size, nullable and key as one string, from the same query text each time, so a
  // description kept from an earlier run would be noticed.
  auto field = [&] {
    RecordsetPtr rs = cnn->Execute(QStringLiteral("SELECT NOMBRE FROM T_DESC WHERE ID = 1"));
    EXPECT_EQ(rs->Fields().Count(), 1) << firstError(*cnn);
    const ado::EngineColumn& c = rs->Fields(0).column();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(c.type)
        .arg(c.definedSize)
        .arg(c.nullable)
        .arg(c.key)
        .toStdString();
  };
  const std::string before = field();
  // The second run may answer from what was kept and must say the same.
  EXPECT_EQ(field(), before);
  sql("DROP TABLE T_DESC;"
      "CREATE TABLE T_DESC (ID INT, NOMBRE NVARCHAR(30) NOT NULL PRIMARY KEY);"
      "INSERT INTO T_DESC VALUES (1, 'uno');");
  const std::string after = field();
  EXPECT_NE(after, before);
  // Size 30, not nullable, key: each of these comes from the new declaration and none from
  // VARCHAR(10).
  EXPECT_EQ(after, QStringLiteral("%1 30 0 1").arg(adVarWChar).toStdString());

  // Another database of the connection, whose table has columns of its own.
  const QByteArray other = QFile::encodeName(folder() + QStringLiteral("/datos/otra.db"));
  // VACUUM INTO writes a copy of the database to a new file. It goes into the folder where
  // databases are looked up by name, so "otra" can be selected below.
  sql(QByteArray("VACUUM INTO '" + other + "'").constData());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.constData(), &db), SQLITE_OK);
  // The copy's table is made again through its own handle, so cnn has not seen this change when it
  // switches.
  EXPECT_EQ(sqlite3_exec(db,
                         "DROP TABLE T_DESC; CREATE TABLE T_DESC (ID INT, NOMBRE VARCHAR(20));"
                         "INSERT INTO T_DESC VALUES (1, 'uno');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(cnn->setDefaultDatabase(QStringLiteral("otra"))) << firstError(*cnn);
  // Size 20, nullable, no key: the same query text now describes the table of the other database,
  // not the 30 of the first.
  EXPECT_EQ(field(), QStringLiteral("%1 20 1 0").arg(adVarChar).toStdString());
}

TEST_F(ConnectionTest, OpenSchemaListsTablesViewsAndColumns) {
  RecordsetPtr rs = cnn->OpenSchema(adSchemaTables);
  ASSERT_EQ(rs->State(), adStateOpen) << firstError(*cnn);
  QStringList seen;
  for (; !rs->EOF(); rs->MoveNext())
    seen << rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString() + QLatin1Char(':') +
                rs->Fields(QStringLiteral("TABLE_TYPE")).Value().toString();
  // The comparison includes the order: tables by name, then the view.
  EXPECT_EQ(seen, QStringList({"T_ART:TABLE", "T_MOV:TABLE", "T_NOTAS:TABLE", "V_ART:VIEW"}));

  // A name restriction finds the one table or view whatever its case and blanks, and nothing
  // for a part of a name, a pattern or a quote.
  cnn->Execute(QStringLiteral("CREATE TABLE [TÁBLA] (A INT)"));
  // The accented name needs case folding beyond ASCII, which SQLite's built-in comparison does not
  // do. The engine's own sqlite_master must not be listed either.
  const struct {
    const char* name;
    const char* found;
  } byName[] = {{"v_art ", "V_ART"},      {"T_MOV", "T_MOV"},   {" t_notas", "T_NOTAS"},
                {"tábla", "TÁBLA"},       {"T_", ""},           {"T_%", ""},
                {"t_art' OR '1'='1", ""}, {"sqlite_master", ""}};
  for (const auto& c : byName) {
    rs = cnn->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QString::fromUtf8(c.name)});
    QStringList names;
    for (; !rs->EOF(); rs->MoveNext())
      names << rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString();
    // Joined with commas, so a second match would show up as a difference.
    EXPECT_EQ(names.join(u','), QString::fromUtf8(c.found)) << c.name;
  }

  // The table is asked for in lower case and the database by name.
  rs = cnn->OpenSchema(adSchemaColumns,
                       {QStringLiteral("demo"), QVariant(), QStringLiteral("t_art")});
  ASSERT_EQ(rs->RecordCount(), 9);
  // Listed in the table's column order, because the loop below moves through the rowset in step
  // with it.
  const struct {
    const char* column;
    int dataType;
    QVariant length;
    bool nullable;
  } expected[] = {
      {"ID", adInteger, QVariant(), false},
      {"CODIGO", adChar, 10, false},
      {"NOMBRE", adChar, 25, true},
      {"PRECIO", adNumeric, QVariant(), true},
      {"COSTO", adCurrency, QVariant(), true},
      {"FECHA", adDBTimeStamp, QVariant(), true},
      {"ACTIVO", adBoolean, QVariant(), true},
      {"PESO", adDouble, QVariant(), true},
      {"CANT", adInteger, QVariant(), true},
  };
  for (const auto& x : expected) {
    EXPECT_EQ(rs->Fields(QStringLiteral("COLUMN_NAME")).Value().toString(),
              QString::fromUtf8(x.column));
    EXPECT_EQ(rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), x.dataType) << x.column;
    // A Null length turns into 0 on both sides, so columns without a length compare equal.
    EXPECT_EQ(rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(),
              x.length.toInt())
        << x.column;
    EXPECT_EQ(rs->Fields(QStringLiteral("IS_NULLABLE")).Value().toBool(), x.nullable) << x.column;
    rs->MoveNext();
  }
  rs = cnn->OpenSchema(adSchemaColumns,
                       {QStringLiteral("otra"), QVariant(), QStringLiteral("T_ART")});
  // Another database name gives an open but empty rowset, where BOF and EOF are both true.
  EXPECT_TRUE(rs->EOF() && rs->BOF());
}

// Follows one connection through a loss: the statement that meets it reports the network error,
// the next one finds the connection closed, and Open works again once the server is back.
TEST_F(ConnectionTest, LostServerIsReportedAndTheConnectionCanBeReopened) {
  FakeEngine::Script server;
  server.answer = [](const QString&) {
    EngineOutcome out;
    out.results.push_back(oneRow({QStringLiteral("N")}, {1}));
    return out;
  };
  Connection::setEngineFactory(
      [&](const QString&) { return std::make_unique<FakeEngine>(&server); });
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=CENTRAL;Database =demo;")));
  // From here FakeEngine fails each statement with its network error, native number 11, and marks
  // itself closed.
  server.up = false;
  RecordsetPtr rs = c->Execute(QStringLiteral("SELECT 1"));
  EXPECT_EQ(rs->State(), adStateClosed);
  ASSERT_EQ(c->Errors().Count(), 1);
  EXPECT_EQ(c->Errors()(0).Number(), adProviderError);
  EXPECT_EQ(c->Errors()(0).NativeError(), 11);
  // The connection follows the engine and closes itself, without a call to Close.
  EXPECT_EQ(c->State(), adStateClosed);
  // The error is now that of a closed connection and no longer the network one.
  c->Execute(QStringLiteral("SELECT 1"));
  EXPECT_EQ(c->lastError().Number(), adErrInvalidConnection);
  // Without arguments Open uses the string of the earlier call; the failed attempt must not lose
  // it, since the next Open relies on it too.
  EXPECT_FALSE(c->Open());  // the server is still away
  EXPECT_EQ(c->Errors()(0).NativeError(), 11);
  server.up = true;
  EXPECT_TRUE(c->Open());  // the same string again
  EXPECT_EQ(c->Execute(QStringLiteral("SELECT 1"))->Fields(0).Value().toInt(), 1);
}

}  // namespace
