// The session's own behaviour: batches, transactions, refusals, functions, values read back.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tsql/Collation.h"
#include "platform/tsql/Dates.h"
#include "platform/tsql/SchemaCache.h"
#include "platform/tsql/StatementCache.h"
#include "platform/tsql/Template.h"
#include "platform/tsql/Translator.h"
#include "platform/tsql/tests/Fixture.h"

namespace {

using tsql_test::Fixture;

QString count(Fixture& fx, const char* table) {
  return fx.rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
}

// The separators tried are a lone CR, CRLF, a semicolon, a keyword that can only begin a new
// statement, and GO on a line of its own. Comment signs and semicolons inside quotes are text,
// quotes inside comments open nothing, and block comments nest. The GO after AS is a column name.
// The writes give no result set, so three SELECTs leave three results.
TEST(Batch, SplitsOnLineBreaksSemicolonsAndKeywords) {
  Fixture fx;
  const auto out = fx.run(
      "INSERT INTO V_TA_DEPOSITO VALUES ('   3','Uno; -- no es comentario')\r"
      "INSERT INTO V_TA_DEPOSITO VALUES ('   4','Dos /* tampoco */')\r\n"
      "-- comentario con 'comilla\n"
      "/* bloque /* anidado */ con 'comilla */ UPDATE V_TA_DEPOSITO SET Descripcion = 'Tres' "
      "WHERE IdDeposito = '   3' SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito = '   4';"
      "SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito = '   3'\r\nGO\r\n"
      "SELECT 1 AS GO");
  ASSERT_EQ(out.results.size(), 3u);
  EXPECT_EQ(tsql_test::render(out.results[0]), "Dos /* tampoco */");
  EXPECT_EQ(tsql_test::render(out.results[1]), "Tres");
  EXPECT_EQ(out.results[2].columns[0].name, "GO");
}

TEST(Batch, IfNotExistsInsertRunTwiceAddsOneRow) {
  Fixture fx;
  const QString batch = QStringLiteral(
      "IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'ORVOCORE_IDBASE') "
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ORVOCORE_IDBASE', "
      "'1')");
  EXPECT_EQ(fx.run(batch).recordsAffected, 1);
  // The condition is false the second time, so no write runs, and the count is -1 and not 0. The
  // lower-case key in the last query still finds the row, because the column compares without
  // regard to case.
  EXPECT_EQ(fx.run(batch).recordsAffected, -1);
  EXPECT_EQ(fx.rows("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'orvocore_idbase'"), "1");
}

// The table starts with two rows, so COUNT(*) > 5 is false and the ELSE block runs. Its UPDATE
// holds a CASE, whose END must be paired with the CASE: taken for the block's end, it would leave
// the last END without a BEGIN. Row 9 is inserted as 'y' and turned into 'z', and row 8 must not
// exist.
TEST(Batch, IfElseAndBlocks) {
  Fixture fx;
  fx.run(
      "IF (SELECT COUNT(*) FROM V_TA_DEPOSITO) > 5 BEGIN INSERT INTO V_TA_DEPOSITO VALUES "
      "('   8','x') END ELSE BEGIN INSERT INTO V_TA_DEPOSITO VALUES ('   9','y'); UPDATE "
      "V_TA_DEPOSITO SET Descripcion = CASE WHEN IdDeposito = '   9' THEN 'z' ELSE Descripcion "
      "END END");
  EXPECT_EQ(fx.rows("SELECT IdDeposito + Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito > '   "
                    "2' ORDER BY 1"),
            "   9z");
  EXPECT_EQ(fx.rows("IF @@TRANCOUNT = 0 SELECT 'sin' ELSE SELECT 'con'"), "sin");
}

TEST(Transactions, NestingCountsAndRollbackUndoesAll) {
  Fixture fx;
  auto& s = fx.session();
  fx.run(
      "BEGIN TRANSACTION \r\r\rINSERT INTO V_TA_DEPOSITO (IdDeposito,Descripcion) VALUES "
      "('   5','Cinco')\rBEGIN TRANSACTION\rUPDATE V_TA_DEPOSITO SET Descripcion = 'x'\r");
  // The second BEGIN only raises the count. The COMMIT that follows lowers it to 1 and makes
  // nothing permanent, so the ROLLBACK still undoes the insert and the update made at both levels,
  // and the count goes to 0.
  EXPECT_EQ(s.tranCount(), 2);
  EXPECT_EQ(fx.rows("SELECT @@TRANCOUNT"), "2");
  fx.run("COMMIT TRANSACTION");
  EXPECT_EQ(s.tranCount(), 1);
  fx.run("ROLLBACK TRANSACTION");
  EXPECT_EQ(s.tranCount(), 0);
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), "2");
  EXPECT_EQ(fx.rows("SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito='   1'"), "Central");
}

TEST(Transactions, CommitAtOutermostLevelKeeps) {
  Fixture fx;
  // The first COMMIT takes the count from 2 to 1 and the second from 1 to 0, where the deletion
  // becomes permanent. DELETE without FROM is accepted as in T-SQL.
  fx.run("BEGIN TRAN\rBEGIN TRANSACTION\rDELETE V_TA_DEPOSITO\rCOMMIT TRANSACTION\rCOMMIT");
  EXPECT_EQ(fx.session().tranCount(), 0);
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), "0");
}

// The batch stops at the duplicate key: the insert of '   7' and the COMMIT after it do not run.
// The earlier insert is left pending and the caller decides what to do with it, here with a
// ROLLBACK guarded by @@TRANCOUNT. The failure carries the extended SQLite code and the one
// statement that failed, not the whole batch.
TEST(Transactions, FailingStatementStopsBatchAndLeavesTransactionOpen) {
  Fixture fx;
  const auto out = fx.session().run(
      "BEGIN TRANSACTION\rINSERT INTO V_TA_DEPOSITO VALUES ('   6','Seis')\r"
      "INSERT INTO V_TA_DEPOSITO VALUES ('   1','Duplicado')\r"
      "INSERT INTO V_TA_DEPOSITO VALUES ('   7','Siete')\rCOMMIT TRANSACTION");
  ASSERT_TRUE(out.failure);
  EXPECT_FALSE(out.failure->translation);
  EXPECT_EQ(out.failure->sqliteCode, SQLITE_CONSTRAINT_PRIMARYKEY);
  EXPECT_EQ(out.failure->statement, "INSERT INTO V_TA_DEPOSITO VALUES ('   1','Duplicado')");
  EXPECT_EQ(fx.session().tranCount(), 1);
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), "3");  // the first insert, still uncommitted
  fx.run("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
  EXPECT_EQ(fx.session().tranCount(), 0);
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), "2");
}

TEST(Transactions, OverlongTextFailsLikeTruncation) {
  Fixture fx;
  // SQLite does not enforce declared lengths by itself. The table's CHECK on the length refuses
  // the five-character code, so the failure comes from the engine as a constraint error.
  const auto out = fx.session().run("INSERT INTO V_TA_DEPOSITO VALUES ('12345','x')");
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->sqliteCode, SQLITE_CONSTRAINT_CHECK);
}

TEST(Transactions, CommitOrRollbackWithoutBeginFails) {
  Fixture fx;
  for (const char* sql : {"COMMIT TRANSACTION", "ROLLBACK TRANSACTION"}) {
    const auto out = fx.session().run(sql);
    ASSERT_TRUE(out.failure) << sql;
    EXPECT_TRUE(out.failure->message.contains("BEGIN TRANSACTION")) << sql;
  }
}

struct Refusal {
  const char* sql;
  const char* names;  // the construct the message names
};

// GoogleTest finds this overload by argument-dependent lookup and prints the SQL as the
// parameter's value, where it would otherwise print the bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.sql; }

class Refused : public ::testing::TestWithParam<Refusal> {};

// A valid DELETE is put before each refused text. As the whole batch is translated before its
// first statement runs, a refusal further on must leave the two rows in place. The translation
// flag set and the SQLite code 0 say that the engine was not reached.
TEST_P(Refused, NothingOfTheBatchRuns) {
  Fixture fx;
  const QString batch =
      QStringLiteral("DELETE V_TA_DEPOSITO\r") + QString::fromUtf8(GetParam().sql);
  const auto out = fx.session().run(batch);
  ASSERT_TRUE(out.failure);
  EXPECT_TRUE(out.failure->translation);
  EXPECT_EQ(out.failure->sqliteCode, 0);
  EXPECT_TRUE(
      out.failure->message.contains(QString::fromUtf8(GetParam().names), Qt::CaseInsensitive))
      << out.failure->message.toStdString();
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), "2");
}

// Each text leaves one construct open or closes one that was not opened: a quote, a parenthesis, a
// bracketed name, a comment, a CASE or a block. The message has to contain the word given beside
// it, compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Refused,
    ::testing::Values(Refusal{"SELECT * FROM V_TA_DEPOSITO WHERE IdDeposito = '   1", "comilla"},
                      Refusal{"SELECT * FROM V_TA_DEPOSITO WHERE (IdDeposito = '1'", "paréntesis"},
                      Refusal{"SELECT * FROM V_TA_DEPOSITO WHERE IdDeposito = '1')", "paréntesis"},
                      Refusal{"SELECT [NUMERO ASIENTO FROM MV_ASIENTOS", "nombre"},
                      Refusal{"SELECT 1 /* sin cerrar", "comentario"},
                      Refusal{"SELECT CASE WHEN 1 = 1 THEN 2 FROM V_TA_DEPOSITO", "CASE"},
                      Refusal{"IF 1 = 1 BEGIN SELECT 1", "END"}));

// These are well formed but have no translation here, or hold a value that can be judged before
// running. The two dates belong to the second kind: a literal set against a date column is
// converted during translation, so '31/02/2024' and 'ayer' are refused there and not by SQLite.
INSTANTIATE_TEST_SUITE_P(
    Untranslatable, Refused,
    ::testing::Values(
        Refusal{"EXEC sp_actualiza 1", "EXEC"}, Refusal{"DECLARE @n int", "DECLARE"},
        Refusal{"SELECT @n", "@n"}, Refusal{"SELECT * INTO COPIA FROM V_TA_DEPOSITO", "INTO"},
        Refusal{"SELECT TOP 1 WITH TIES * FROM V_TA_DEPOSITO ORDER BY 1", "WITH TIES"},
        Refusal{"SELECT TOP 1 IdDeposito FROM V_TA_DEPOSITO UNION SELECT 'x'", "UNION"},
        Refusal{"UPDATE d SET Descripcion = c.DESCRIPCION FROM V_TA_DEPOSITO d LEFT JOIN "
                "V_TA_CPTE c ON c.CODIGO = d.IdDeposito",
                "LEFT JOIN"},
        Refusal{"DELETE d FROM V_TA_DEPOSITO d INNER JOIN V_TA_CPTE c ON 1 = 1", "DELETE"},
        Refusal{"UPDATE C_MV_CPTE SET FECHARECEPCION = '31/02/2024'", "31/02/2024"},
        Refusal{"SELECT * FROM ZX_ALMACEN WHERE FECHA > 'ayer'", "ayer"},
        Refusal{"SET ROWCOUNT 10", "SET"},
        Refusal{"SELECT 1 WHERE 'a' COLLATE Klingon_100 = 'b'", "Klingon_100"},
        Refusal{"ELSE SELECT 1", "ELSE"}));

// The table hint is dropped in translation and nothing is left of the statement. It must be
// reported as empty, not passed on as a statement that does nothing.
TEST(Batch, AStatementOfHintsAloneIsRefused) {
  Fixture fx;
  const auto out = fx.session().run(QStringLiteral("with(nolock)"));
  ASSERT_TRUE(out.failure);
  EXPECT_TRUE(out.failure->translation);
  EXPECT_TRUE(out.failure->message.contains(QStringLiteral("vacía")))
      << out.failure->message.toStdString();
}

// SQLite stops reading at a NUL: the statement before it must not run on its own.
TEST(Batch, TextTheEngineWouldNotReadFailsTheStatement) {
  Fixture fx;
  const QString before = count(fx, "V_TA_DEPOSITO");
  QString sql = QStringLiteral("DELETE FROM V_TA_DEPOSITO ? WHERE IdDeposito = '   1'");
  // The "?" only marks the place for the NUL. Read up to there, the text would be a DELETE without
  // its WHERE and would empty the table, so the unchanged count is the point of the test.
  sql[sql.indexOf(u'?')] = QChar(0);
  const auto out = fx.session().run(sql);
  ASSERT_TRUE(out.failure);
  EXPECT_FALSE(out.failure->translation);
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), before);
}

// A NUL in a saved text is refused in the program's words, naming the column, also when a
// statement of the same shape was run (and its template kept) before.
TEST(Batch, NulInASavedTextNamesTheColumn) {
  Fixture fx;
  // This insert has the shape of the first case below, so that case is met with a template already
  // kept. The later checks also rely on its row: it must still read 'ok' after the refused UPDATE.
  fx.run(
      QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   7', 'ok')"));
  const QString before = count(fx, "V_TA_DEPOSITO");
  // campo is what the message must contain: the column's name where the text was to be saved, and
  // the general "Un texto" where it is merely compared in a WHERE.
  struct Caso {
    const char* sql;
    const char* campo;
  };
  const Caso casos[] = {
      {"INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   8', 'a?b')", "Descripcion"},
      {"UPDATE V_TA_DEPOSITO SET Descripcion = 'x?' WHERE IdDeposito = '   7'", "Descripcion"},
      {"SELECT * FROM V_TA_DEPOSITO WHERE Descripcion = '?'", "Un texto"},
  };
  for (const Caso& c : casos) {
    QString sql = QString::fromUtf8(c.sql);
    sql[sql.indexOf(u'?')] = QChar(0);
    const auto out = fx.session().run(sql);
    ASSERT_TRUE(out.failure) << c.sql;
    EXPECT_TRUE(out.failure->message.contains(QString::fromUtf8(c.campo)))
        << out.failure->message.toStdString();
    EXPECT_TRUE(out.failure->message.contains(QStringLiteral("carácter nulo")))
        << out.failure->message.toStdString();
  }
  EXPECT_EQ(count(fx, "V_TA_DEPOSITO"), before);
  EXPECT_EQ(
      fx.rows(QStringLiteral("SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito = '   7'")),
      "ok");
}

// Five thousand levels of parentheses, and then of nested IF, must end in a translation failure.
// Code that descends one call per level without a limit would run out of stack on such input and
// take the process down with it.
TEST(Batch, DeepNestingIsRefusedNotOverflowed) {
  Fixture fx;
  const auto out = fx.session().run(QStringLiteral("SELECT ") + QString(5000, u'(') + u'1' +
                                    QString(5000, u')'));
  ASSERT_TRUE(out.failure);
  EXPECT_TRUE(out.failure->translation);
  const auto ifs = fx.session().run(QStringLiteral("IF 1 = 1 ").repeated(5000) + "SELECT 1");
  ASSERT_TRUE(ifs.failure);
  EXPECT_TRUE(ifs.failure->translation);
}

TEST(Values, DatetimeColumnsAndExpressionsComeBackAsDates) {
  Fixture fx;
  // Covers how a result column gets its kind. MAX, CONVERT and DATEADD over dates must come back
  // as dates although they are expressions with no declared type; COUNT gives an integer and the
  // sum of a decimal column a numeric. DATEADD turns the earliest moment, 20 December 09:00, into
  // 21 December 09:00. A plain column also carries its declared type and its table.
  const auto out = fx.run(
      "select  getDate() as fecha\r"
      "SELECT MAX(FECHA) AS F, CONVERT(datetime, '25/12/2024 10:30', 103) AS C, "
      "DATEADD(day, 1, MIN(FECHA)) AS D, COUNT(*) AS N, SUM(CANTIDAD) AS Q FROM ZX_ALMACEN");
  ASSERT_EQ(out.results.size(), 2u);
  const QDateTime now = out.results[0].rows[0][0].toDateTime();
  EXPECT_EQ(out.results[0].columns[0].kind, tsql::ColumnKind::DateTime);
  // The clock moves between the statement and the check, so the two moments may differ by up to
  // four whole seconds.
  EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 5);
  const auto& rs = out.results[1];
  EXPECT_EQ(rs.columns[0].kind, tsql::ColumnKind::DateTime);
  EXPECT_EQ(rs.columns[3].kind, tsql::ColumnKind::Integer);
  EXPECT_EQ(rs.columns[4].kind, tsql::ColumnKind::Numeric);
  EXPECT_EQ(tsql_test::render(rs).toStdString(),
            "2024-12-23 10:00:00|2024-12-25 10:30:00|2024-12-21 09:00:00|4|10");
  const auto plain = fx.run("SELECT FECHA, TC FROM ZX_ALMACEN WHERE ID = 1").results[0];
  EXPECT_EQ(plain.columns[0].declType, "DATETIME");
  EXPECT_EQ(plain.columns[0].table, "ZX_ALMACEN");
  EXPECT_EQ(plain.rows[0][0].toDateTime(), QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
  EXPECT_EQ(plain.rows[0][1].typeId(), QMetaType::QString);
}

// Texts that repeat from row to row and texts that change, in several columns, each with its
// own value and type: a column that stops repeating for a while and then repeats again, an
// empty text, a NULL and a text past ASCII among them.
TEST(Values, RepeatedAndChangingTextsComeBackAsStored) {
  Fixture fx;
  fx.run("CREATE TABLE ZX_TEXTOS (N INT, A VARCHAR(10), B VARCHAR(10), C VARCHAR(10))");
  QString insert = QStringLiteral("INSERT INTO ZX_TEXTOS VALUES ");
  QStringList expected;
  for (int n = 0; n < 30; ++n) {
    // A is 'UN' for rows 0 to 11 and 21 to 29 and the row's own number from 12 to 20, so a
    // repeated text gives way to changing ones and comes back. B turns among 'año', the empty text
    // and NULL, where NULL wins: row 0 is divisible by both 3 and 5 and holds NULL. C changes
    // every four rows.
    const QString a = n < 12 || n > 20 ? QStringLiteral("UN") : QString::number(n);
    const QString b = n % 3 == 0 ? QStringLiteral("a\u00f1o") : QString();
    const QString c = QString::number(n / 4);
    if (n) insert += QStringLiteral(", ");
    insert +=
        QStringLiteral("(%1, '%2', %3, '%4')")
            .arg(n)
            .arg(a, n % 5 == 0 ? QStringLiteral("NULL") : QLatin1Char('\'') + b + QLatin1Char('\''),
                 c);
    expected
        << QStringLiteral("%1|%2|%3|%4").arg(n).arg(a, n % 5 == 0 ? QStringLiteral("NULL") : b, c);
  }
  fx.run(insert);
  const auto rs = fx.run("SELECT N, A, B, C FROM ZX_TEXTOS ORDER BY N").results[0];
  EXPECT_EQ(tsql_test::render(rs), expected.join(u';'));
  // Column 0 is the integer N and is left out. In the others a value is either NULL or a string:
  // "12" in column A must not come back as a number because it looks like one.
  for (const auto& row : rs.rows)
    for (size_t i = 1; i < row.size(); ++i)
      EXPECT_TRUE(row[i].isNull() || row[i].typeId() == QMetaType::QString);
}

// A statement run again from the prepared ones describes its columns as the table has them
// now, after DDL the session did not run itself (another station's, met within a pass).
TEST(Values, ColumnsFollowATableChangedOutsideTheSession) {
  Fixture fx;
  fx.run("CREATE TABLE ZX_COLS (N INT, A VARCHAR(10))");
  fx.run("INSERT INTO ZX_COLS VALUES (1, 'x')");
  // pase lives to the end of the test, so the ALTER made below through the raw connection happens
  // while the hold stands.
  const tsql::SchemaCheckHold pase;
  auto columnas = [&](int n) {
    const auto rs = fx.run(QStringLiteral("SELECT * FROM ZX_COLS WHERE N = %1").arg(n)).results[0];
    QStringList c;
    for (const tsql::Column& col : rs.columns) c << col.name + u':' + col.declType;
    return (c.join(u',') + u'=' + tsql_test::render(rs)).toStdString();
  };
  EXPECT_EQ(columnas(1), "N:INT,A:VARCHAR(10)=1|x");
  EXPECT_EQ(columnas(2), "N:INT,A:VARCHAR(10)=");
  ASSERT_EQ(
      sqlite3_exec(fx.db(), "ALTER TABLE ZX_COLS ADD COLUMN B DATETIME", nullptr, nullptr, nullptr),
      SQLITE_OK);
  // The result of the first read after the change is left unchecked. The second one has to
  // describe three columns, and the row made before the change gives NULL for the new one.
  columnas(1);
  EXPECT_EQ(columnas(1), "N:INT,A:VARCHAR(10),B:DATETIME=1|x|NULL");
}

// More distinct moments than the connection keeps made, each one read as stored, repeats
// and the ones read again after the keeper was emptied included.
TEST(Values, ManyStoredDatesComeBackExactly) {
  Fixture fx;
  // Rows 6000 to 8999 repeat the moments of the first 3000, so there are 6000 distinct values in
  // 9000 rows. The last of them, minute 5999, is 31 March 2026 at 03:59, that is four days and 239
  // minutes after the start.
  ASSERT_EQ(sqlite3_exec(fx.db(),
                         "CREATE TABLE MOMENTOS (N INT, F DATETIME);"
                         "WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE "
                         "n < 8999) INSERT INTO MOMENTOS SELECT n, strftime('%Y-%m-%d "
                         "%H:%M:%S.000', '2026-03-27', '+' || (n % 6000) || ' minutes') FROM c",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (int pass = 0; pass < 2; ++pass) {
    const auto out = fx.run("SELECT N, F FROM MOMENTOS ORDER BY N");
    ASSERT_EQ(out.results.size(), 1u);
    const auto& rows = out.results[0].rows;
    ASSERT_EQ(rows.size(), 9000u);
    int wrong = 0;
    for (const auto& row : rows) {
      const int minutes = int(row[0].toLongLong() % 6000);
      const QDateTime d = row[1].toDateTime();
      // The expected date and time are built from the row's number and compared apart from each
      // other, so no time zone enters the comparison. Mismatches are counted instead of asserted
      // row by row, which keeps a failure to one line per pass.
      wrong += d.date() != QDate(2026, 3, 27).addDays(minutes / 1440) ||
               d.time() != QTime(0, 0).addSecs(minutes % 1440 * 60);
    }
    EXPECT_EQ(wrong, 0) << "pass " << pass;
  }
}

TEST(Values, RecordsAffectedAndIdentity) {
  Fixture fx;
  // The SELECT after the UPDATE must not overwrite the count of four rows that the UPDATE left.
  auto out = fx.run("UPDATE ZX_ALMACEN SET CONTROLADOPOR = 'X' WHERE TC = 'ir'\rSELECT 1");
  EXPECT_EQ(out.recordsAffected, 4);
  out = fx.run("INSERT INTO ZX_ALMACEN (TC, IDCOMPROBANTE) VALUES ('IR', '000100000004A')");
  EXPECT_EQ(out.recordsAffected, 1);
  EXPECT_EQ(fx.session().lastIdentity(), 5);
  // This table has no identity column, so the last identity stays at the 5 given to the row
  // before. SQLite's own last rowid does move with such an insert, so it cannot be what @@IDENTITY
  // returns.
  fx.run("INSERT INTO V_TA_DEPOSITO VALUES ('  10', 'Sin identidad')");
  EXPECT_EQ(fx.rows("SELECT @@IDENTITY"), "5");
  EXPECT_EQ(fx.run("SELECT * FROM ZX_ALMACEN").recordsAffected, -1);
}

// expr is placed right after SELECT, so it may go on with a FROM, a WHERE or an ORDER BY of its
// own. value is the rendered result, with columns joined by "|", rows by ";" and NULL spelled out.
struct Expr {
  const char* expr;
  const char* value;
};

void PrintTo(const Expr& e, std::ostream* os) { *os << e.expr; }

class Functions : public ::testing::TestWithParam<Expr> {};

TEST_P(Functions, GiveSqlServerValues) {
  Fixture fx;
  EXPECT_EQ(
      fx.rows(QStringLiteral("SELECT %1").arg(QString::fromUtf8(GetParam().expr))).toStdString(),
      GetParam().value);
}

// Some values show a limit. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it has to
// stay an integer on its way through. -4294967286 cut to 32 bits would be 10, a valid width for
// STR; NULL shows that it is not cut. REPLICATE stops at 8000 characters. The 753 is 7 for a
// Sunday, as weeks start on Monday, times 100, plus week 53.
INSTANTIATE_TEST_SUITE_P(
    Table, Functions,
    ::testing::Values(
        Expr{"LEN('abc   ')", "3"}, Expr{"LEN('  ab')", "4"}, Expr{"LEN(NULL)", "NULL"},
        Expr{"LEFT('abcdef', 2) + RIGHT('abcdef', 2)", "abef"}, Expr{"RIGHT('abc', 0)", ""},
        Expr{"CHARINDEX('C', 'abcabc')", "3"}, Expr{"CHARINDEX('c', 'abcabc', 4)", "6"},
        Expr{"CHARINDEX('x', 'abc')", "0"}, Expr{"REPLICATE('0', 3) + '7'", "0007"},
        Expr{"'[' + SPACE(3) + ']'", "[   ]"}, Expr{"STR(3.14159, 6, 2)", "  3.14"},
        Expr{"STR(42)", "        42"}, Expr{"STR(2.5)", "         3"},
        Expr{"LEN(REPLICATE('ab', 100000))", "8000"},
        Expr{"\"Descripcion\" FROM V_TA_DEPOSITO WHERE [IdDeposito] = '   1'", "Central"},
        Expr{"STR(123456, 3)", "***"}, Expr{"STR(1, -4294967286)", "NULL"},
        Expr{"STR(2.5, 5, 4294967297)", "2.500"}, Expr{"DATALENGTH('abc ')", "4"},
        Expr{"ISNULL(NULL, 'x')", "x"}, Expr{"'a' + NULL", "NULL"},
        Expr{"ISNULL(' - ' + NULLIF('', ''), '')", ""}, Expr{"7 / 2", "3"}, Expr{"7 % 4", "3"},
        Expr{"1 + 2 * 3", "7"}, Expr{"'1' + '2'", "12"}, Expr{"'1' + 2", "3"},
        Expr{"NUMERO + '' FROM C_MV_CPTE", "9"}, Expr{"CONVERT(int, ' ')", "0"},
        Expr{"CONVERT(bigint, ' +9007199254740993')", "9007199254740993"},
        Expr{"'9007199254740993' + x FROM (SELECT 0 AS x) t", "9007199254740993"},
        Expr{"x + 1 FROM (SELECT 9223372036854775807 AS x) t", "9.22337203685478e+18"},
        Expr{"CONVERT(numeric(38,0), 1e30)", "1e+30"}, Expr{"CONVERT(decimal, 2.5)", "3"},
        Expr{"CONVERT(varchar(10), FECHA, 103) FROM ZX_ALMACEN WHERE ID = 3", "22/12/2024"},
        Expr{"CONVERT(varchar, FECHA, 112) + '-' + CONVERT(char(5), FECHA, 108) FROM ZX_ALMACEN "
             "WHERE ID = 3",
             "20241222-10:00"},
        Expr{"CONVERT(int, ' 12 ') + 1", "13"}, Expr{"CAST(1.7 AS int)", "1"},
        Expr{"CAST(2.5 AS numeric(18,0))", "3"}, Expr{"CAST('abc' AS varchar(2))", "ab"},
        Expr{"CONVERT(datetime, '12/25/2024', 101) = '25/12/2024'", "1"},
        Expr{"DATEDIFF(day, '31/12/2024', '01/01/2025')", "1"},
        Expr{"DATEDIFF(month, '31/12/2024', '01/01/2025')", "1"},
        Expr{"DATEADD(month, 1, '31/01/2024')", "2024-02-29 00:00:00"},
        Expr{"YEAR('25/12/2024') * 100 + MONTH('25/12/2024')", "202412"},
        Expr{"DAY(FECHA) FROM ZX_ALMACEN WHERE ID = 4", "23"},
        Expr{"DATEPART(dw, '22/12/2024') * 100 + DATEPART(wk, '30/12/2024')", "753"},
        Expr{"REPLACE('Ab-aB', 'ab', 'x')", "x-x"}, Expr{"UPPER('ñandú')", "ÑANDÚ"},
        Expr{"SUBSTRING('abcdef', 2, 3)", "bcd"},
        Expr{"COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'tor[n]illo%'", "2"},
        Expr{"COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE '%[^a-z ]%'", "1"},
        Expr{"COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS!_%' ESCAPE '!'", "2"},
        Expr{"CASE WHEN 'abc' = 'ABC   ' THEN 1 ELSE 0 END", "1"},
        Expr{"CASE WHEN '   1' = '   1  ' THEN 1 ELSE 0 END", "1"},
        Expr{"CASE WHEN ' 1' = '1' THEN 1 ELSE 0 END", "0"},
        Expr{"CASE WHEN 'á' = 'Á' THEN 1 ELSE 0 END + CASE WHEN 'a' = 'á' THEN 10 ELSE 0 END", "1"},
        Expr{"CANTIDAD / 2 FROM ZX_ALMACEN WHERE ID = 1", "2.5"},
        Expr{"COUNT(*) FROM V_TA_DEPOSITO WHERE IdDeposito = 1", "1"},
        Expr{"COUNT(*) FROM V_TA_DEPOSITO WHERE IdDeposito NOT IN (2, 3)", "1"},
        Expr{"CONVERT(varchar(20), FECHA) FROM ZX_ALMACEN WHERE ID = 1", "Dec 20 2024  9:00AM"},
        Expr{"x FROM (SELECT 'B' AS x UNION ALL SELECT 'a') t ORDER BY LTRIM(x)", "a;B"},
        Expr{"RTRIM(x) AS y FROM (SELECT 'B' AS x UNION ALL SELECT 'a') t ORDER BY y", "a;B"},
        Expr{"COUNT(*) FROM (SELECT 'a' AS x UNION ALL SELECT 'A ') t GROUP BY RTRIM(x)", "2"},
        Expr{"MAX(LTRIM(x)) FROM (SELECT 'B' AS x UNION ALL SELECT 'a') t", "B"},
        Expr{"Total = SUM(STOCK), [Stock Max] = MAX(STOCK) FROM STK_MA_ARTICULOS", "16.5|10"},
        Expr{"CASE WHEN 'Ñandu' COLLATE Latin1_General_CI_AI = 'nandú  ' THEN 1 ELSE 0 END", "1"},
        Expr{"CASE WHEN 'abc' COLLATE Latin1_General_CS_AS = 'ABC' THEN 1 ELSE 0 END", "0"},
        Expr{"@@TRANCOUNT", "0"}));

// These values are worked out by functions while the statement runs, so the failure is not one of
// translation, unlike a wrong date literal set against a date column. Year 2024 plus 9000 lies
// past 9999, and so do both day numbers, as the last day that a datetime can hold is number
// 2958463 counted from 1900.
TEST(Functions, ConversionErrorsStopTheStatement) {
  Fixture fx;
  for (const char* sql :
       {"SELECT CONVERT(int, 'abc')", "SELECT 'abc' + 1", "SELECT LEFT('abc', -1)",
        "SELECT DATEADD(year, 9000, '01/01/2024')", "SELECT CONVERT(datetime, 'mañana')",
        "SELECT CONVERT(datetime, 5000000)", "SELECT CONVERT(datetime, 2999999)",
        "SELECT CONVERT(int, '99999999999999999999')"}) {
    const auto out = fx.session().run(sql);
    ASSERT_TRUE(out.failure) << sql;
    EXPECT_FALSE(out.failure->translation) << sql;
  }
}

struct Ordered {
  const char* a;
  const char* b;
  int sign;
};

// Letters are compared first, without case or accents, and ñ counts as a letter of its own after
// n. An accent decides only between texts otherwise equal: "abcdefghá" goes after "ABCDEFGHa", but
// "abcdefghijá" before "ABCDEFGHIJb". Just blanks are dropped from the end, so "a" followed by a
// tab is longer than "a" and sorts after it.
TEST(Collation, ComparesCaseInsensitiveAccentsAfterLetterTrailingBlanksIgnored) {
  const Ordered cases[] = {{"abc", "ABC", 0},
                           {"abc  ", "ABC", 0},
                           {" abc", "abc", -1},
                           {"a", "á", -1},
                           {"á", "Á", 0},
                           {"á", "b", -1},
                           {"n", "ñ", -1},
                           {"ñ", "o", -1},
                           {"Ñandú", "ñANDÚ", 0},
                           {"", "   ", 0},
                           {"9", "10", 1},
                           {"abc", "abd", -1},
                           // ASCII by its lower case: '[' and '_' sort before the letters
                           {"[", "A", -1},
                           {"_", "b", -1},
                           {"a\t", "a", 1},
                           {"a\tb", "a b", -1},
                           // past the first eight bytes, and outside ASCII before, at or
                           // after the first difference
                           {"               12345", "               12346", -1},
                           {"               12345", "12345", -1},
                           {"ABCDEFGHIJ", "abcdefghik", -1},
                           {"Código-0001  ", "CÓDIGO-0001", 0},
                           {"abcdefghijá", "ABCDEFGHIJb", -1},
                           {"abcdefghá", "ABCDEFGHa", 1},
                           {"abcdefgha é", "ABCDEFGHB", -1},
                           {"abcdefgh", "ABCDEFGHñ", -1},
                           {"abcdefghñ", "abcdefgho", -1},
                           {"abcdefghñ", "ABCDEFGHN", 1}};
  for (const Ordered& c : cases) {
    const QByteArray a = QByteArray(c.a), b = QByteArray(c.b);
    // Lengths are given in bytes of UTF-8, not in characters. The result is reduced to its sign,
    // as a comparison may return any positive or negative number.
    const int r = tsql::compareText(a.constData(), int(a.size()), b.constData(), int(b.size()));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

// ASCII texts against the plain rule (trailing blanks off, then byte by byte in lower case,
// the shorter first), over lengths that cross the eight-byte steps.
TEST(Collation, AsciiTextsCompareAsThePlainRule) {
  auto plain = [](std::string a, std::string b) {
    for (std::string* s : {&a, &b}) {
      while (!s->empty() && s->back() == ' ') s->pop_back();
      // tolower takes an int that must be in the range of unsigned char or EOF, hence the cast
      // before the call.
      for (char& c : *s) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return (a > b) - (a < b);
  };
  const char alphabet[] = " aAbB[_z1";
  uint32_t seed = 12345;
  // A small generator with a fixed seed gives the same texts on every run, so a failing pair can
  // be found again. The shift takes the upper bits of the state, as the low bits of such a
  // generator repeat after short cycles.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int k = 0; k < 4000; ++k) {
    std::string a, b;
    // The two texts share up to 19 characters, then each gets up to three of its own, and half the
    // time one character of b is replaced. The first difference therefore falls before, on and
    // after the eight-byte boundaries, while many pairs stay equal but for case or trailing
    // blanks.
    const int common = int(next() % 20);
    for (int i = 0; i < common; ++i) a += alphabet[next() % 9];
    b = a;
    for (int i = int(next() % 4); i > 0; --i) a += alphabet[next() % 9];
    for (int i = int(next() % 4); i > 0; --i) b += alphabet[next() % 9];
    if (next() % 2 && !b.empty()) b[next() % b.size()] = alphabet[next() % 9];
    const int r = tsql::compareText(a.data(), int(a.size()), b.data(), int(b.size()));
    const int back = tsql::compareText(b.data(), int(b.size()), a.data(), int(a.size()));
    ASSERT_EQ((r > 0) - (r < 0), plain(a, b)) << '"' << a << "\" vs \"" << b << '"';
    // Swapping the arguments must give the opposite sign. An order without this property would
    // corrupt an index that is kept in it.
    ASSERT_EQ((back > 0) - (back < 0), -plain(a, b));
  }
}

// Mixed texts against the general rule the collation had before it read plain ASCII on its
// own (every text decoded: letters by their unaccented lower case, ñ after n, then the length,
// then accents and case folded): the same order for every pair.
TEST(Collation, MixedTextsKeepTheGeneralRulesOrder) {
  const auto general = [](QString a, QString b) {
    for (QString* s : {&a, &b})
      while (s->endsWith(u' ')) s->chop(1);
    // Doubling the code leaves an odd number free between neighbouring letters: n is 220, ñ is 221
    // and o is 222. Any other accented letter takes the weight of its first decomposed character,
    // so á weighs the same as a, 194, and is told apart from it only in the last loop.
    const auto peso = [](QChar c) {
      const QChar f = c.toCaseFolded();
      if (f == u'ñ') return u'n' * 2 + 1;
      QChar base = f;
      if (f.unicode() >= 0x80 && f.decompositionTag() == QChar::Canonical &&
          !f.decomposition().isEmpty())
        base = f.decomposition().at(0).toCaseFolded();
      return base.unicode() * 2;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
      if (peso(a[i]) != peso(b[i])) return peso(a[i]) < peso(b[i]) ? -1 : 1;
    // The length is looked at after the letters and before the accents, so "á" sorts before "ab":
    // their first letters weigh the same and the shorter text wins before its accent is
    // considered.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
      const ushort fa = a[i].toCaseFolded().unicode(), fb = b[i].toCaseFolded().unicode();
      if (fa != fb) return fa < fb ? -1 : 1;
    }
    return 0;
  };
  const QString alfabeto = QStringLiteral(" aAbBnNoz1[_~\táÁñÑéüÜçßøΩ€");
  uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  // The first 14 characters of alfabeto are its ASCII ones, and with ascii set the draw stays
  // among them. Characters must be added to the right part of the string, or the number changed
  // with it.
  auto letra = [&](bool ascii) {
    return alfabeto.at(qsizetype(next() % (ascii ? 14 : alfabeto.size())));
  };
  for (int k = 0; k < 20000; ++k) {
    const bool soloAscii = next() % 3 == 0;
    QString a;
    // In a mixed text about three draws in four are still ASCII, so long plain stretches come
    // before the first accented letter and both ways of comparing are used within one pair.
    for (int i = int(next() % 20); i > 0; --i) a += letra(soloAscii || next() % 4);
    QString b = a;
    for (int i = int(next() % 4); i > 0; --i) a += letra(soloAscii);
    for (int i = int(next() % 4); i > 0; --i) b += letra(soloAscii);
    if (next() % 2 && !b.isEmpty()) b[qsizetype(next() % b.size())] = letra(soloAscii);
    // Upper case is not always the same length: ß becomes SS. Both rules are given the text as it
    // is after this step, so they still judge the same pair.
    if (next() % 4 == 0) b = b.toUpper();
    if (next() % 4 == 0) a += QStringLiteral("   ");
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int r = tsql::compareText(x.constData(), int(x.size()), y.constData(), int(y.size()));
    ASSERT_EQ((r > 0) - (r < 0), general(a, b))
        << '"' << x.constData() << "\" vs \"" << y.constData() << '"';
  }
}

// The last argument is a null QChar, which means that no escape character is in force. A bracket
// that is not closed stands for itself, as in "[ab", and [%] matches a percent sign alone. Blanks
// at the end of the text are ignored: "abc" matches "abc   ".
TEST(Collation, LikeFollowsSqlServer) {
  struct L {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {{"abc", "ABC", true},       {"a%", "abc", true},
               {"%c", "abc", true},        {"a_c", "abc", true},
               {"a_c", "ac", false},       {"[a-c]x", "Bx", true},
               {"[^a-c]x", "bx", false},   {"[^a-c]x", "dx", true},
               {"%[0-9]%", "ab1", true},   {"%[a-zA-Z]%", "4444-5555", false},
               {"abc", "abc   ", true},    {"%", "", true},
               {"50[%]", "50%", true},     {"50[%]", "505", false},
               {"a%b%c", "axxbyyc", true}, {"a%b%c", "axxbyy", false},
               {"[ab", "[ab", true},       {"ñ%", "Ñandú", true}};
  for (const L& c : cases)
    EXPECT_EQ(tsql::likeMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), QChar()),
              c.match)
        << c.pattern << " / " << c.text;
}

TEST(Dates, LiteralsAsTheProgramWritesThem) {
  // Slashed dates are day first. Two-digit years fall in two centuries, 24 giving 2024 and 99
  // giving 1999. Eight digits are year, month and day, while four are refused. An empty text is
  // the first day of 1900, and an impossible day or hour gives an empty string, which is how the
  // function says that the text is no date.
  const char* cases[][2] = {{"25/12/2024", "2024-12-25 00:00:00.000"},
                            {"5/1/2024", "2024-01-05 00:00:00.000"},
                            {"25/12/2024 10:30", "2024-12-25 10:30:00.000"},
                            {"25/12/2024 10:30:15", "2024-12-25 10:30:15.000"},
                            {"25/12/24", "2024-12-25 00:00:00.000"},
                            {"25/12/99", "1999-12-25 00:00:00.000"},
                            {"20241225", "2024-12-25 00:00:00.000"},
                            {"20241225 23:59:59", "2024-12-25 23:59:59.000"},
                            {"2024-12-25", "2024-12-25 00:00:00.000"},
                            {"2024-12-25 08:01:02.5", "2024-12-25 08:01:02.500"},
                            {"2024-12-25T08:01:02", "2024-12-25 08:01:02.000"},
                            {"25/12/2024 3:05:00 p.m.", "2024-12-25 15:05:00.000"},
                            {"", "1900-01-01 00:00:00.000"},
                            {"31/02/2024", ""},
                            {"25/12/2024 25:00", ""},
                            {"ABC", ""},
                            {"1234", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(tsql::storedDateFromLiteral(QString::fromUtf8(c[0])).toStdString(), c[1]) << c[0];
}

TEST(Batch, UpdateFromAJoinOrAnotherTable) {
  Fixture fx;
  // The first UPDATE changes a table through its alias in a join; the second names its target
  // directly and takes the other table from FROM. They run in order: deposit 2 reaches 5.5 first,
  // which is not above 6, so the second statement leaves it alone and sets to 0 the one row above
  // that.
  fx.run(
      "UPDATE s SET STOCK = s.STOCK + a.COSTO FROM STK_MA_ARTICULOS s INNER JOIN V_MA_ARTICULOS "
      "a ON a.IDARTICULO = s.IDARTICULO WHERE s.DEPOSITO = '   2'\r"
      "UPDATE STK_MA_ARTICULOS SET STOCK = 0 FROM V_MA_ARTICULOS a WHERE a.IDARTICULO = "
      "STK_MA_ARTICULOS.IDARTICULO AND a.IDUNIDAD = 'un' AND STK_MA_ARTICULOS.STOCK > 6");
  EXPECT_EQ(fx.rows("SELECT DEPOSITO, STOCK FROM STK_MA_ARTICULOS ORDER BY DEPOSITO, STOCK")
                .toStdString(),
            "   1|0;   1|2.5;   2|5.5");
}

TEST(Batch, InsertSelectConvertsDatesByPosition) {
  Fixture fx;
  // The date stands in the SELECT list with no column beside it. It is recognised by its place:
  // third in the list, so it goes to FECHA, third among the target columns, and is stored as 5
  // January. The 'D2' before it goes to a text column and is kept as written.
  fx.run(
      "INSERT INTO stk_despachos (NROLOTE, DESPACHO, FECHA) SELECT TOP 1 NROLOTE, 'D2', "
      "'05/01/2025 08:30' FROM STK_SERIES_Y_LOTES WHERE NROSERIE = 's2' ORDER BY NROLOTE");
  EXPECT_EQ(fx.rows("SELECT NROLOTE, FECHA FROM stk_despachos WHERE DESPACHO = 'd2'").toStdString(),
            "L001|2025-01-05 08:30:00");
}

TEST(Values, SumsOfDecimalColumnsKeepTheirScale) {
  Fixture fx;
  // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3. The
  // sum of a decimal column has to be brought back to the column's scale for the comparison to
  // hold.
  fx.run("INSERT INTO MV_APLICACION VALUES ('X', 'C9', 0.1), ('X', 'C9', 0.2)");
  EXPECT_EQ(fx.rows("SELECT CASE WHEN SUM(IMPORTE) = 0.3 THEN 1 ELSE 0 END, SUM(a.IMPORTE) FROM "
                    "MV_APLICACION a WHERE TC_PRINT = 'X'"),
            "1|0.3");
}

TEST(Templates, SameShapeOtherLiteralsReusesTheTranslation) {
  Fixture fx;
  const char* shape =
      "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, COMENTARIO, MODO) VALUES ('%1', "
      "'%2', N'%3', %4)";
  // The four texts go into the same shape, so the calls after the first can use its kept
  // translation. They differ in ways that matter for that: another date format, a doubled
  // apostrophe, a "--" inside quotes, and 2.5 where an integer stood.
  auto insert = [&](const char* nro, const char* fecha, const char* comentario, const char* modo) {
    return fx.session().run(QString::fromLatin1(shape).arg(nro, fecha, comentario, modo));
  };
  EXPECT_FALSE(insert("000100000003", "01/02/2025", "uno", "1").failure);
  EXPECT_FALSE(insert("000100000004", "20250203 10:00:00", "it''s -- no comment", "2.5").failure);
  // A kept translation does not excuse the check of the new date. The refusal must be one of
  // translation and must quote this call's literal, not that of the call which made the template.
  const auto bad = insert("000100000005", "30/02/2025", "tres", "3");
  ASSERT_TRUE(bad.failure);
  EXPECT_TRUE(bad.failure->translation);
  EXPECT_TRUE(bad.failure->message.contains("30/02/2025"));
  EXPECT_TRUE(bad.failure->statement.contains("'30/02/2025'"));
  EXPECT_EQ(fx.rows("SELECT NROSOLICITUD, FECHACARGA, COMENTARIO, MODO FROM SOLICITUDCPRA WHERE "
                    "NROSOLICITUD BETWEEN '000100000002' AND '0001999' ORDER BY 1")
                .toStdString(),
            "000100000003|2025-02-01 00:00:00|uno|1;000100000004|2025-02-03 10:00:00|it's -- no "
            "comment|2.5");
  // TOP's count is part of the shape.
  EXPECT_EQ(fx.rows("SELECT TOP 1 IdDeposito FROM V_TA_DEPOSITO ORDER BY 1"), "   1");
  EXPECT_EQ(fx.rows("SELECT TOP 2 IdDeposito FROM V_TA_DEPOSITO ORDER BY 1"), "   1;   2");
}

TEST(Schema, DdlInTheBatchIsSeenByLaterStatements) {
  Fixture fx;
  // Each statement needs what the CREATE in the same batch declared: ALTA has to be known as a
  // date column for '01/02/2024' to be stored as 1 February. The later query writes that day as
  // '20240201' and finds the row, so both literals were brought to one stored form.
  fx.run(
      "CREATE TABLE NUEVA (ID INT IDENTITY(1,1) PRIMARY KEY, NOMBRE VARCHAR(10), ALTA DATETIME, "
      "NOTA NVARCHAR(MAX) NULL)\r"
      "INSERT INTO NUEVA (NOMBRE, ALTA) VALUES ('Uno', '01/02/2024')\r"
      "INSERT INTO NUEVA (NOMBRE, ALTA) VALUES ('Dos', '02/02/2024')");
  EXPECT_EQ(fx.session().lastIdentity(), 2);
  EXPECT_EQ(fx.rows("SELECT NOMBRE + '!' FROM NUEVA WHERE NOMBRE = 'UNO' AND ALTA = '20240201'"),
            "Uno!");
}

}  // namespace

namespace {

// The live prepared statement whose SQL begins with head, or nullptr.
sqlite3_stmt* liveStatement(sqlite3* db, const char* head) {
  // Passing nullptr asks SQLite for the first statement of the connection. The pointer returned
  // still belongs to whoever prepared it, and it must not be used after that owner finalizes it.
  for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
    if (QByteArray(sqlite3_sql(st)).startsWith(head)) return st;
  return nullptr;
}

// A save as long as a voucher's: far past the length a whole batch is kept as a template.
QString longSave(int rows, int base) {
  // Each row depends on its place alone. With base 1000 and i = 2 the key is 1002, T is "fila '2'
  // ñ", R is 2.25, F is 10:02 and X is the text x. X goes in turn through 007, 1e3 and 'x', so one
  // column takes an integer, a real and a text through the same statement.
  QString batch = QStringLiteral("BEGIN TRANSACTION\r");
  for (int i = 0; i < rows; ++i)
    batch += QStringLiteral(
                 "IF NOT EXISTS (SELECT * FROM VALORES WHERE N = %1) INSERT INTO VALORES (N, T, "
                 "R, D, F, X) VALUES (%1, N'fila ''%2'' ñ', %3.25, 0.1, '20/12/2026 10:%4', "
                 "%5)\r")
                 .arg(base + i)
                 .arg(i)
                 .arg(i)
                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                 .arg(i % 3 == 0   ? QStringLiteral("007")
                      : i % 3 == 1 ? "1e3"
                                   : "'x'");
  return batch + QStringLiteral("COMMIT TRANSACTION");
}

// One INSERT of each literal into table's (N, column), all of them twice, so that the second
// pass runs from the prepared statements: row N is the pass times 100 plus the literal's place.
QString twoPasses(const char* table, const char* column, const QStringList& literals) {
  // The list must stay under 100 literals, as the hundreds tell the passes apart: literal 3 is row
  // 3 in the first pass and 103 in the second. Ordered by N, the table then reads as the whole
  // list followed by the whole list again.
  QString batch;
  for (int pass = 0; pass < 2; ++pass)
    for (qsizetype i = 0; i < literals.size(); ++i)
      batch += QStringLiteral("INSERT INTO %1 (N, %2) VALUES (%3, %4)\r")
                   .arg(QLatin1String(table), QLatin1String(column))
                   .arg(pass * 100 + i)
                   .arg(literals[i]);
  return batch;
}

}  // namespace

TEST(Batch, LongBatchesRunStatementByStatementFromPreparedStatements) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(),
                         "CREATE TABLE VALORES (N INTEGER PRIMARY KEY, T VARCHAR(30) COLLATE "
                         "TSQL, R FLOAT, D NUMERIC(18,4), F DATETIME, X)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const QString first = longSave(300, 0);
  ASSERT_GT(first.size(), 16000);
  fx.run(first);
  fx.run(longSave(300, 1000));
  fx.run(longSave(300, 1000));  // every row there already: nothing added
  EXPECT_EQ(fx.rows("SELECT COUNT(*) FROM VALORES"), "600");
  // The values are those the literals give, types included.
  EXPECT_EQ(fx.rows("SELECT T FROM VALORES WHERE N = 1001"), "fila '1' ñ");
  EXPECT_EQ(fx.rows("SELECT R, D FROM VALORES WHERE N = 1002"), "2.25|0.1");
  // The minutes repeat every 60 rows, so within 300 rows minute 05 comes five times, at i = 5, 65,
  // 125, 185 and 245. Two saves added rows, which makes ten.
  EXPECT_EQ(fx.rows("SELECT COUNT(*) FROM VALORES WHERE F = '20/12/2026 10:05'"), "10");
  EXPECT_EQ(fx.rows("SELECT typeof(X) || X FROM VALORES WHERE N IN (0, 1, 2) ORDER BY N"),
            "integer7;real1000.0;textx");
  EXPECT_EQ(fx.rows("SELECT COUNT(*) FROM VALORES WHERE D = 0.1 AND typeof(R) = 'real'"), "600");
  // One INSERT, prepared once, ran for every row.
  sqlite3_stmt* insert = liveStatement(fx.db(), "INSERT INTO VALORES");
  ASSERT_NE(insert, nullptr);
  // The first two saves insert 300 rows each. In the third every IF is false, so the INSERT is not
  // run again and its counter stays at 600.
  EXPECT_EQ(sqlite3_stmt_status(insert, SQLITE_STMTSTATUS_RUN, 0), 600);
  // A schema change lets the prepared statements go.
  fx.run("ALTER TABLE VALORES ADD OTRA INT");
  EXPECT_EQ(liveStatement(fx.db(), "INSERT INTO VALORES"), nullptr);
}

TEST(Batch, TextsBoundFromTheBatchAreTheLiteralsValues) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(),
                         "CREATE TABLE TEXTOS (N INTEGER PRIMARY KEY, T VARCHAR(30) COLLATE TSQL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Doubled apostrophes, letters past ASCII and past the basic plane, a lone surrogate; each
  // shape twice, so that the second runs from the prepared statement.
  const QString surrogate(QChar(0xD800));
  const QList<QPair<QString, QString>> casos = {{"'it''s'", "it's"},
                                                {"'''a'''''", "'a''"},
                                                {"N'ñandú €'", "ñandú €"},
                                                {"'\U0001F600 x'", "\U0001F600 x"},
                                                {"''", ""},
                                                {"'" + surrogate + "'", surrogate}};
  QStringList literales, hex;
  for (const auto& [literal, valor] : casos) {
    literales << literal;
    // Bytes are compared instead of texts, so a change of encoding cannot hide behind
    // equal-looking output. For the lone surrogate the expected bytes are whatever toUtf8 makes of
    // it. Upper case matches the output of SQLite's hex().
    hex << QString::fromLatin1(valor.toUtf8().toHex().toUpper());
  }
  fx.run(twoPasses("TEXTOS", "T", literales));
  EXPECT_EQ(fx.rows("SELECT hex(T) FROM TEXTOS ORDER BY N"), (hex + hex).join(QLatin1Char(';')));
  // A refused statement made from a template is named as the batch wrote it.
  for (const char* valor : {"'d''up'", "N'otro'"}) {
    // Row 1 already exists, so the insert fails on its key. The double blank, the tab and the
    // blank before the parenthesis must all be in the reported statement, while the UPDATE before
    // it and the comment after it must not.
    const QString insert =
        QStringLiteral("INSERT INTO TEXTOS  (N, T)\tVALUES (1, %1 )").arg(QLatin1String(valor));
    const auto out = fx.session().run(QStringLiteral("UPDATE TEXTOS SET T = 'a' WHERE N = 77\r") +
                                      insert + QStringLiteral(" -- fin"));
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->statement, insert);
  }
}

// A date literal bound from the batch is stored as its text gives it, whether the date is the
// one the row before bound or another, written in any of its forms.
TEST(Batch, DatesBoundFromTheBatchAreStoredAsTheirTextsGive) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), "CREATE TABLE FECHAS (N INTEGER PRIMARY KEY, F DATETIME)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const QStringList literales = {"'20260315'",
                                 "'20260315'",
                                 "N'15/03/2026'",
                                 "'15/03/2026 10:30'",
                                 "'20260315'",
                                 "'2026-03-15T08:01:02'",
                                 "''",
                                 "'25/12/99'",
                                 "'25/12/99'"};
  QStringList esperadas;
  for (QString valor : literales) {
    if (valor.startsWith(u'N')) valor.remove(0, 1);
    // The expected text comes from the same function that reads literals, once the N and the
    // quotes are taken off. In the query '=' || F is a text expression, so the stored form is read
    // back whole, milliseconds included, and not as a date.
    esperadas << "=" + tsql::storedDateFromLiteral(valor.mid(1, valor.size() - 2));
  }
  ASSERT_FALSE(fx.run(twoPasses("FECHAS", "F", literales)).failure);
  EXPECT_EQ(fx.rows("SELECT '=' || F FROM FECHAS ORDER BY N"),
            (esperadas + esperadas).join(QLatin1Char(';')));
  // A text that is no date is refused, as the first time, after a date the statement bound.
  const auto out =
      fx.session().run(QStringLiteral("INSERT INTO FECHAS (N, F) VALUES (500, '31/02/2024')"));
  ASSERT_TRUE(out.failure);
  EXPECT_TRUE(out.failure->message.contains(QStringLiteral("31/02/2024")))
      << out.failure->message.toStdString();
}

// An entry is found again by its text's characters only while the statements stand: once
// they are finalized the same template's entry is prepared again, and it runs.
TEST(Batch, AnEntryAskedForAgainAfterTheStatementsWentIsPreparedAgain) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), "CREATE TABLE NUMEROS (N INTEGER)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // This cache is separate from the session's own but works on the same connection.
  tsql::StatementCache cache(fx.db());
  QString templ = QStringLiteral("INSERT INTO NUMEROS (N) VALUES (");
  tsql::detail::appendMarker(templ, 0, tsql::detail::kAsWritten);
  templ += QLatin1Char(')');
  const QString literal = QStringLiteral("INSERT INTO NUMEROS (N) VALUES (1)");
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    const unsigned antes = cache.generation();
    const tsql::StatementCache::Entry& e = cache.entry(templ, literal, false);
    ASSERT_TRUE(e.stmt) << vuelta;
    // The same template gives the same entry as long as nothing was cleared, so the address is
    // equal.
    EXPECT_EQ(&cache.entry(templ, literal, false), &e);
    ASSERT_EQ(sqlite3_bind_int(e.stmt, 1, vuelta), SQLITE_OK) << vuelta;
    EXPECT_EQ(sqlite3_step(e.stmt), SQLITE_DONE) << vuelta;
    // The statement is given back before the cache is cleared, and e.stmt must not be used after
    // that. Each turn asks for the entry anew, and the change of generation is what tells a holder
    // that its statements are gone. The turns bind 0, 1 and 2, hence three rows that add up to 3.
    cache.release(e.stmt);
    cache.clear();
    EXPECT_NE(cache.generation(), antes);
  }
  EXPECT_EQ(fx.rows("SELECT COUNT(*), SUM(N) FROM NUMEROS"), "3|3");
}

TEST(Batch, OneStatementAtEveryPlaceOfABatchIsPreparedOnce) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), "CREATE TABLE FILAS (N INT, T VARCHAR(10) COLLATE TSQL)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    // The UPDATE matches no row and is there to shift the INSERTs from the batch's first place.
    // Four follow it in each batch, and all eight, wherever they stand, must share one prepared
    // statement.
    QString batch = QStringLiteral("UPDATE FILAS SET T = 'x' WHERE N = -1\r");
    for (int i = 0; i < 4; ++i)
      batch += QStringLiteral("INSERT INTO FILAS (N, T) VALUES (%1, 'v%1')\r").arg(vuelta * 10 + i);
    fx.run(batch);
  }
  EXPECT_EQ(fx.rows("SELECT group_concat(N || T, ',') FROM FILAS"),
            "0v0,1v1,2v2,3v3,10v10,11v11,12v12,13v13");
  int inserts = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(fx.db(), nullptr); st;
       st = sqlite3_next_stmt(fx.db(), st))
    if (QByteArray(sqlite3_sql(st)).startsWith("INSERT INTO FILAS")) ++inserts;
  EXPECT_EQ(inserts, 1);
}

TEST(Batch, LiteralsThatAreNoValuesKeepTheirText) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(),
                         "CREATE TABLE COPIA (A INT, B INT); CREATE TABLE ORIGEN (A INT, B INT);"
                         "INSERT INTO ORIGEN VALUES (1, 2), (2, 1), (3, 0)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A number in ORDER BY is a column; one past 64 bits is a real, and after a minus the
  // lowest integer; a NUL in a text is refused as before.
  fx.run("INSERT INTO COPIA (A, B) SELECT A, B FROM ORIGEN WHERE A < 3 ORDER BY 2");
  fx.run("INSERT INTO COPIA (A, B) SELECT A, B FROM ORIGEN WHERE A < 4 ORDER BY 2");
  // ORDER BY 2 sorts by B. The first copy takes A = 2 and then 1; the second, where row (3, 0)
  // also qualifies, takes 3, 2 and 1. Bound as a value, the 2 would be a constant and would sort
  // nothing.
  EXPECT_EQ(fx.rows("SELECT A FROM COPIA ORDER BY rowid"), "2;1;3;2;1");
  // A name that holds a clause's word does not end the list.
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_EQ(fx.rows("SELECT A, B AS LIMITE FROM ORIGEN WHERE A > 0 ORDER BY LIMITE - LIMITE, 2"),
              "3|0;2|1;1|2");
  // The digits without their sign are one more than the largest 64-bit integer. The minus has to
  // be read together with them, or the value would become a real before it is negated.
  fx.run("INSERT INTO COPIA (A) VALUES (-9223372036854775808)");
  fx.run("INSERT INTO COPIA (A) VALUES (99999999999999999999)");
  EXPECT_EQ(fx.rows("SELECT typeof(A) FROM COPIA WHERE B IS NULL ORDER BY rowid"), "integer;real");
  QString withNul = QStringLiteral("INSERT INTO COPIA (A, B) VALUES (5, 'x?')");
  withNul[withNul.indexOf(u'?')] = QChar(0);
  const auto out = fx.session().run(withNul);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(fx.rows("SELECT COUNT(*) FROM COPIA WHERE A = 5"), "0");
}

TEST(Batch, RepeatedSelectsRunPreparedAndKeepTheirColumnNames) {
  Fixture fx;
  // The code alternates between 1 and 2, so the statement's value changes on each run while its
  // text does not. Four runs counted on the one live statement show that it was not prepared
  // again.
  for (int i = 0; i < 4; ++i) {
    const auto out = fx.run(
        QStringLiteral("SELECT Descripcion AS D FROM V_TA_DEPOSITO WHERE IdDeposito = '   %1'")
            .arg(i % 2 + 1));
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_EQ(out.results[0].columns[0].name, "D");
    EXPECT_EQ(out.results[0].columns[0].table, "V_TA_DEPOSITO");
    EXPECT_EQ(out.results[0].rows.size(), 1u);
  }
  sqlite3_stmt* select = liveStatement(fx.db(), "SELECT Descripcion AS D");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(sqlite3_stmt_status(select, SQLITE_STMTSTATUS_RUN, 0), 4);
  // A column named by its expression's text is named by the literal it holds, each time.
  for (const char* literal : {"uno", "dos"}) {
    const auto out = fx.run(QStringLiteral("SELECT '%1' FROM V_TA_DEPOSITO WHERE IdDeposito = "
                                           "'   1'")
                                .arg(QLatin1String(literal)));
    ASSERT_EQ(out.results.size(), 1u);
    // An unnamed column takes its name from the expression's text, which here is the literal
    // itself. Reusing the first statement with 'dos' bound would leave the column named after
    // 'uno' or after a parameter.
    EXPECT_TRUE(out.results[0].columns[0].name.contains(QLatin1String(literal)))
        << out.results[0].columns[0].name.toStdString();
    EXPECT_EQ(tsql_test::render(out.results[0]), QLatin1String(literal));
  }
}

namespace {

// One station's session on a file beside other connections and processes that change the
// file's schema between two of its batches.
class Station {
 public:
  // path_ is built from dir_, which works because dir_ is declared first. The journal mode is set
  // before the session exists, so the session finds the file already in that mode.
  explicit Station(const char* journal) : path_(QFile::encodeName(dir_.filePath("s.db"))) {
    if (sqlite3_open(path_.constData(), &db_) == SQLITE_OK)
      sqlite3_exec(db_, journal, nullptr, nullptr, nullptr);
    session_ = std::make_unique<tsql::Session>(db_);
  }
  ~Station() {
    // The session has to go first: sqlite3_close refuses to close a connection that still has
    // prepared statements. The temporary directory is removed after this body, once the file is no
    // longer open.
    session_.reset();
    sqlite3_close(db_);
  }
  sqlite3* db() { return db_; }
  tsql::BatchOutcome run(const char* batch) { return session_->run(QString::fromUtf8(batch)); }
  std::string rows(const char* batch) {
    const tsql::BatchOutcome out = run(batch);
    // A failure is turned into text, so a comparison that does not hold shows the message. A batch
    // without results, such as a lone INSERT, gives the empty string.
    if (out.failure) return "failed: " + out.failure->message.toStdString();
    return out.results.empty() ? std::string()
                               : tsql_test::render(out.results.back()).toStdString();
  }
  // A text with "?" markers, each given a text value.
  std::string marked(const char* text, const std::vector<const char*>& texts) {
    std::vector<tsql::MarkerValue> values;
    for (const char* t : texts) {
      tsql::MarkerValue v;
      v.kind = tsql::MarkerValue::Kind::Text;
      v.text = QString::fromUtf8(t);
      values.push_back(v);
    }
    const std::optional<tsql::BatchOutcome> out =
        session_->runMarked(QString::fromUtf8(text), values);
    if (!out) return "too few values";
    if (out->failure) return "failed: " + out->failure->message.toStdString();
    return out->results.empty() ? std::string()
                                : tsql_test::render(out->results.back()).toStdString();
  }
  // sql run by another connection of this process, by another process, or by this connection
  // outside its session.
  enum class By { Connection, Process, ThisConnection };
  bool change(By by, const char* sql) {
    if (by == By::ThisConnection) return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0;
    if (by == By::Connection) return execOn(path_.constData(), sql);
    const pid_t pid = fork();
    // The child opens a connection of its own, as an SQLite connection must not be carried across
    // a fork. It leaves by _exit, which runs no destructors or exit handlers: otherwise it could
    // remove the temporary directory that the parent is still using. The parent waits, and counts
    // the change as made only if the child ended normally with 0.
    if (pid == 0) _exit(execOn(path_.constData(), sql) ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }

 private:
  static bool execOn(const char* path, const char* sql) {
    sqlite3* other = nullptr;
    const bool ok = sqlite3_open(path, &other) == SQLITE_OK &&
                    sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // sqlite3_open usually gives a handle even when it fails, and that handle must be closed as
    // well; closing a null one does nothing.
    sqlite3_close(other);
    return ok;
  }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // directory outlives everything that uses the file in it.
  QTemporaryDir dir_;
  QByteArray path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<tsql::Session> session_;
};

// A date literal is written in the stored form only where the column is known to hold dates:
// each probe counts 1 only when translated against the columns the file has now.
struct SchemaChange {
  const char* name;
  const char* before;  // run through the session
  const char* warm;    // read through the session before the change, twice
  const char* change;
  const char* probe;
  const char* rowsProbe;
};

// The changes write dates in the stored form because they go straight to SQLite. Translated
// against the old columns, '20/12/2026' would stay as it is, match nothing in '2026-12-20
// 00:00:00.000' and count 0. In the last case the view does not exist yet during the warm reads,
// so they fail, and the session must not hold on to that absence.
const SchemaChange kSchemaChanges[] = {
    {"a column added", "CREATE TABLE T (N INT, A VARCHAR(10))\rINSERT INTO T VALUES (1, 'x')",
     "SELECT * FROM T WHERE N = 1",
     "ALTER TABLE T ADD COLUMN ALTA DATETIME; UPDATE T SET ALTA = '2026-12-20 00:00:00.000'",
     "SELECT COUNT(*) FROM T WHERE ALTA = '20/12/2026'",
     "SELECT N FROM T WHERE ALTA = '20/12/2026'"},
    {"a table dropped and made again",
     "CREATE TABLE T (N INT, ALTA VARCHAR(30))\rINSERT INTO T VALUES (1, '20/12/2026')",
     "SELECT * FROM T WHERE N = 1",
     "DROP TABLE T; CREATE TABLE T (N INT, ALTA DATETIME); "
     "INSERT INTO T VALUES (1, '2026-12-20 00:00:00.000')",
     "SELECT COUNT(*) FROM T WHERE ALTA = '20/12/2026'",
     "SELECT N FROM T WHERE ALTA = '20/12/2026'"},
    {"a view made",
     "CREATE TABLE T (N INT, ALTA DATETIME)\r"
     "INSERT INTO T VALUES (1, '20/12/2026')",
     "SELECT COUNT(*) FROM V WHERE ALTA = '20/12/2026'", "CREATE VIEW V AS SELECT N, ALTA FROM T",
     "SELECT COUNT(*) FROM V WHERE ALTA = '20/12/2026'",
     "SELECT N FROM V WHERE ALTA = '20/12/2026'"},
};

}  // namespace

TEST(Schema, AChangeByAnotherConnectionOrProcessIsSeenByTheNextStatement) {
  using By = Station::By;
  for (const char* journal : {"PRAGMA journal_mode = WAL", "PRAGMA journal_mode = DELETE"})
    for (By by : {By::Connection, By::Process, By::ThisConnection})
      for (const SchemaChange& c : kSchemaChanges)
        // The rows' probe finds none against the old columns: its statement ends at its first
        // step, its read of the file already over.
        for (const char* probe : {c.probe, c.rowsProbe}) {
          SCOPED_TRACE(testing::Message()
                       << journal << ", by " << int(by) << ", " << c.name << ", " << probe);
          // Every combination gets a new file and session: two journal modes, three ways to make
          // the change, three changes and two probes make 36. Nothing kept by one can help or
          // spoil another.
          Station s(journal);
          s.run(c.before);
          s.run(c.warm);
          s.run(c.warm);
          ASSERT_TRUE(s.change(by, c.change));
          // Both probes give "1" when the date was converted: one as the count, the other as the N
          // of the row found. A failed batch would give its message instead.
          EXPECT_EQ(s.rows(probe), "1");
        }
}

// A text with markers run again from its plan meets the change as a batch does.
TEST(Schema, AMarkedReadAfterAnotherStationsChangeSeesTheNewColumns) {
  for (const char* probe :
       {"SELECT COUNT(*) FROM T WHERE ALTA = ?", "SELECT N FROM T WHERE ALTA = ?"}) {
    SCOPED_TRACE(probe);
    Station s("PRAGMA journal_mode = WAL");
    s.run("CREATE TABLE T (N INT, ALTA VARCHAR(30))\rINSERT INTO T VALUES (1, '20/12/2026')");
    // ALTA is still a text column here, so the value is compared as it stands. The second call
    // runs with the plan already made; after the change the same value must be converted to a
    // date, which that plan did not do.
    EXPECT_EQ(s.marked(probe, {"20/12/2026"}), "1");
    EXPECT_EQ(s.marked(probe, {"20/12/2026"}), "1");
    ASSERT_TRUE(s.change(Station::By::Connection,
                         "DROP TABLE T; CREATE TABLE T (N INT, ALTA DATETIME); "
                         "INSERT INTO T VALUES (1, '2026-12-20 00:00:00.000')"));
    EXPECT_EQ(s.marked(probe, {"20/12/2026"}), "1");
  }
}

// A text run again word for word reuses its statements until this session's own DDL moves
// the columns it was translated against.
TEST(Schema, ATextRunAgainWordForWordIsTranslatedAgainAfterThisSessionsDdl) {
  Station s("PRAGMA journal_mode = WAL");
  s.run("CREATE TABLE T (N INT, ALTA VARCHAR(30))\rINSERT INTO T VALUES (1, '20/12/2026')");
  const char* probe = "SELECT N FROM T WHERE ALTA = '20/12/2026'";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.rows(probe), "1");
  // The three statements replace the column's type from within the session. The probe's text stays
  // the same to the letter, so finding its statements by the text alone would compare '20/12/2026'
  // with a stored date and give no rows.
  s.run(
      "DROP TABLE T\rCREATE TABLE T (N INT, ALTA DATETIME)\r"
      "INSERT INTO T VALUES (1, '2026-12-20 00:00:00.000')");
  EXPECT_EQ(s.rows(probe), "1");
}

// A write batch outside a transaction meets the change at its BEGIN IMMEDIATE.
TEST(Schema, AWriteAfterAnotherStationsChangeIsTranslatedAgainstTheNewColumns) {
  Station s("PRAGMA journal_mode = WAL");
  s.run("CREATE TABLE T (N INT, A VARCHAR(10))\rINSERT INTO T VALUES (1, 'x')");
  s.run("SELECT * FROM T WHERE N = 1");
  ASSERT_TRUE(s.change(Station::By::Connection, "ALTER TABLE T ADD COLUMN ALTA DATETIME"));
  EXPECT_EQ(s.rows("INSERT INTO T (N, ALTA) VALUES (2, '20/12/2026')"), "");
  // ALTA || '' is a text expression, so the stored characters come back and show that the literal
  // was converted. Kept as '20/12/2026', it would also have been accepted by the insert, since
  // SQLite does not check the type.
  EXPECT_EQ(s.rows("SELECT ALTA || '' FROM T WHERE N = 2"), "2026-12-20 00:00:00.000");
}

// Reads outside a transaction take the schema's version from their own read of the file:
// the version is read again only after a commit.
TEST(Schema, ReadsRunNoStatementOfTheirOwnForTheCheck) {
  Station s("PRAGMA journal_mode = WAL");
  s.run("CREATE TABLE T (N INT, A VARCHAR(10))\rINSERT INTO T VALUES (1, 'x')");
  s.run("SELECT A FROM T WHERE N = 1");
  sqlite3_stmt* version = liveStatement(s.db(), "PRAGMA schema_version");
  // The session keeps this statement prepared, and its run counter is what the test measures, so
  // it must exist before the reads begin.
  ASSERT_NE(version, nullptr);
  const int before = sqlite3_stmt_status(version, SQLITE_STMTSTATUS_RUN, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.rows("SELECT A FROM T WHERE N = 1"), "x");
  EXPECT_EQ(sqlite3_stmt_status(version, SQLITE_STMTSTATUS_RUN, 0), before);
  s.run("UPDATE T SET A = 'y'");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.rows("SELECT A FROM T WHERE N = 1"), "y");
  // The UPDATE and the five reads after it add two runs together, not one for each statement.
  EXPECT_EQ(sqlite3_stmt_status(version, SQLITE_STMTSTATUS_RUN, 0), before + 2);
}

// A read with markers run from its plan settles the check from its own step as a batch does.
TEST(Schema, MarkedReadsRunNoStatementOfTheirOwnForTheCheck) {
  Station s("PRAGMA journal_mode = WAL");
  s.run("CREATE TABLE T (N INT, A VARCHAR(10))\rINSERT INTO T VALUES (1, 'x')");
  const char* probe = "SELECT A FROM T WHERE N = ?";
  // The first call makes the plan and the second runs from it, so the five counted ones below are
  // all repeated runs. The value is the text "1"; the integer affinity of N makes it match the
  // number in the comparison.
  EXPECT_EQ(s.marked(probe, {"1"}), "x");
  EXPECT_EQ(s.marked(probe, {"1"}), "x");
  sqlite3_stmt* version = liveStatement(s.db(), "PRAGMA schema_version");
  ASSERT_NE(version, nullptr);
  const int before = sqlite3_stmt_status(version, SQLITE_STMTSTATUS_RUN, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.marked(probe, {"1"}), "x");
  EXPECT_EQ(sqlite3_stmt_status(version, SQLITE_STMTSTATUS_RUN, 0), before);
}
