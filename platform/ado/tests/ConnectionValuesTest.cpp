// Values bound straight from the connection do what a command of the same parameters does;
// the open reads the file's header only, and the schema as the file has it when it is used.

#include <QDateTime>
#include <QFile>

#include "DemoDatabase.h"
#include "platform/ado/Command.h"
#include "platform/tsql/SchemaCache.h"

using namespace ado;

namespace {

using ConnectionValuesTest = DemoDatabase;

// The reference side of the comparisons: runs the text as a command whose unnamed parameters meet
// the placeholders purely by position, so values must come in the order of the question marks.
RecordsetPtr PorComando(const ConnectionPtr& cnn, const QString& text, const QVariantList& values) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(text);
  cmd.setCommandType(adCmdText);
  // A null variant has no type to offer, so it is declared adVarChar; other values go in as
  // adEmpty, leaving the type to be taken from the value.
  for (const QVariant& v : values)
    cmd.Parameters().Append(cmd.CreateParameter(
        QString(), v.isNull() ? int(adVarChar) : int(adEmpty), adParamInput, 0, v));
  return cmd.Execute();
}

// Reads from the current row on and leaves the recordset at its end. A recordset that is not open
// gives no rows, the same as an empty result, so callers must check the row count as well.
std::vector<std::vector<QVariant>> Filas(const RecordsetPtr& rs) {
  std::vector<std::vector<QVariant>> r;
  if (rs->State() != adStateOpen) return r;
  for (; !rs->EOF(); rs->MoveNext()) {
    std::vector<QVariant>& fila = r.emplace_back();
    for (int i = 0; i < rs->Fields().Count(); ++i) fila.push_back(rs->Fields(i).Value());
  }
  return r;
}

TEST_F(ConnectionValuesTest, ValuesWriteAndReadWhatACommandOfTheSameParametersDoes) {
  const QString inserta = QStringLiteral(
      "INSERT INTO T_ART (ID, CODIGO, NOMBRE, PRECIO, COSTO, FECHA, ACTIVO, PESO, CANT) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Quotes that would break pasted SQL, nulls, negatives, a count beyond 32 bits, a letter outside
  // ASCII and a date with time each have to survive binding.
  const QVariantList filas[] = {
      {10, QStringLiteral("O'B"), QStringLiteral("x' OR '1'='1"), 12.25, -3, QVariant(), true, -0.5,
       qlonglong(9000000000)},
      {11, QStringLiteral("ñu"), QVariant(), QVariant(), 0,
       QDateTime(QDate(2026, 3, 4), QTime(5, 6)), false, 1e-7, -1},
  };
  for (const QVariantList& f : filas) {
    // ID is the primary key and CODIGO has a unique index, so the command's twin needs its own: 10
    // and O'B become 110 and O'B2.
    QVariantList otra = f;
    otra[0] = f[0].toInt() + 100;
    otra[1] = f[1].toString() + QLatin1Char('2');
    long cuantas = 0;
    cnn->ExecuteValues(inserta, f, &cuantas);
    EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
    EXPECT_EQ(cuantas, 1);
    PorComando(cnn, inserta, otra);
    EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
  }
  // ID and CODIGO are left out because the twins differ there on purpose; the rest can be compared
  // whole. The order puts the row written by ExecuteValues first.
  const QString lee = QStringLiteral(
      "SELECT NOMBRE, PRECIO, COSTO, FECHA, ACTIVO, PESO, CANT FROM T_ART WHERE ID = ? OR ID = ? "
      "ORDER BY ID");
  for (int id : {10, 11}) {
    std::vector<std::vector<QVariant>> directas;
    ASSERT_TRUE(cnn->ExecuteValues(lee, {id, id + 100}, directas)) << firstError(*cnn);
    const auto porRecordset = Filas(cnn->ExecuteValues(lee, {id, id + 100}));
    const auto porComando = Filas(PorComando(cnn, lee, {id, id + 100}));
    // Stops here before the rows are indexed, and keeps two empty results from passing as equal.
    ASSERT_EQ(directas.size(), 2u);
    EXPECT_EQ(directas, porComando);
    EXPECT_EQ(porRecordset, porComando);
    // The row written through the connection equals the one written through the command.
    EXPECT_EQ(directas[0], directas[1]);
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT CODIGO FROM T_ART WHERE ID = 10")).toString(),
            QStringLiteral("O'B"));
}

TEST_F(ConnectionValuesTest, MissingValuesAndRefusalsAreErrorsAndChangeNothing) {
  // Starts with a row in it, so finding it empty after the failure proves that the call cleared
  // it.
  std::vector<std::vector<QVariant>> filas{{1}};
  EXPECT_FALSE(
      cnn->ExecuteValues(QStringLiteral("UPDATE T_ART SET CANT = ? WHERE ID = ?"), {5}, filas));
  ASSERT_EQ(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).Number(), -2147217904);
  EXPECT_TRUE(filas.empty());
  // The fixture's first article already holds A1, so the unique index on CODIGO turns this row
  // down.
  cnn->ExecuteValues(QStringLiteral("INSERT INTO T_ART (ID, CODIGO) VALUES (?, ?)"),
                     {9, QStringLiteral("A1")});
  ASSERT_GE(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).NativeError(), 2601);
  EXPECT_FALSE(
      cnn->ExecuteValues(QStringLiteral("SELECT NADA FROM T_ART WHERE ID = ?"), {1}, filas));
  // Exactly one: the errors of the refused insert are not carried over into this call.
  EXPECT_EQ(cnn->Errors().Count(), 1);
  // The fixture's quantities are 7, null and 1, so the sum stays 8 only if the refused update
  // touched no row.
  EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(CANT) FROM T_ART")).toInt(), 8);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_ART")).toInt(), 3);
}

TEST_F(ConnectionValuesTest, AColumnAddedByAnotherStationIsListedEvenWhileAPassHoldsTheCheck) {
  // Lives to the end of the test, so every lookup below runs under the hold.
  const tsql::SchemaCheckHold pasada;
  auto columnas = [&] {
    return cnn->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("T_NOTAS")})
        ->RecordCount();
  };
  // Uses the table before it changes, so anything the connection remembers of its columns is
  // already out of date when the third one arrives.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTAS")).toInt(), 3);
  EXPECT_EQ(columnas(), 2);
  // Goes through a separate SQLite handle, so cnn is not told of the change.
  sql("ALTER TABLE T_NOTAS ADD COLUMN ALTA DATETIME;");
  EXPECT_EQ(columnas(), 3);
  RecordsetPtr rs = cnn->Execute(QStringLiteral("SELECT * FROM T_NOTAS"));
  EXPECT_EQ(rs->Fields().Count(), 3) << firstError(*cnn);
}

TEST_F(ConnectionValuesTest, AFileThatIsNoDatabaseIsRefusedAtOpen) {
  const QString otra = folder() + QStringLiteral("/datos/roto.db");
  QFile f(otra);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // SQLite files begin with a fixed signature, which these bytes lack.
  f.write(QByteArray(4096, 'x'));
  f.close();
  auto c = std::make_shared<Connection>();
  EXPECT_FALSE(c->Open(connectionString(QStringLiteral("roto"))));
  ASSERT_EQ(c->Errors().Count(), 1);
  // Its own kind of failure: no login opens it.
  EXPECT_TRUE(isRefusedFile(c->Errors()(0))) << c->Errors()(0).NativeError();
  EXPECT_EQ(c->State(), adStateClosed);
}

TEST_F(ConnectionValuesTest, AWalFileKeepsItsJournalAndATableMadeAfterTheOpenIsSeen) {
  // The fixture's connection put the file in WAL: its header says so from now on.
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Twenty bytes reach offsets 18 and 19, the write and read format versions of the SQLite header,
  // where 2 means WAL.
  const QByteArray h = f.read(20);
  EXPECT_EQ(h.at(18), 2);
  EXPECT_EQ(h.at(19), 2);
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(connectionString())) << firstError(*c);
  // Made through another handle once c is open, so c must find a table that was not there when it
  // opened.
  sql("CREATE TABLE T_NUEVA (A INT); INSERT INTO T_NUEVA VALUES (4);");
  RecordsetPtr rs = c->Execute(QStringLiteral("SELECT A FROM T_NUEVA"));
  ASSERT_EQ(rs->State(), adStateOpen) << firstError(*c);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 4);
  // Asks for the mode without setting it, showing that the second open left WAL in place.
  rs = c->Execute(QStringLiteral("SELECT * FROM pragma_journal_mode"));
  EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("wal"));
}

}  // namespace
