/*
 * Runs Command against the demo database and, for stored procedures and table names, against a
 * scripted FakeEngine whose received text is compared. The tests that run a command again keep one
 * Command object while its parameters change, so whatever it holds from the previous run is in
 * play and the order of their cases is part of the test. Results are flattened to short strings,
 * with the value's type name where the type matters. The fixture supplies the connection cnn and
 * helpers such as scalar and firstError.
 */
#include "platform/ado/Command.h"

#include <QDateTime>
#include <QSize>

#include "DemoDatabase.h"
#include "platform/ado/testing/FakeEngine.h"

using namespace ado;

namespace {

using CommandTest = DemoDatabase;

// A run of cmd with a as its one parameter, of type tipo: the value read back and its type, or
// NULL; <closed> when it did not run.
QString corrida(Command& cmd, const QVariant& a, int tipo) {
  // The parameters are replaced but cmd stays the same object, so a loop over this function tests
  // running again and not a first run each time.
  cmd.Parameters() = Parameters();
  cmd.Parameters().Append(cmd.CreateParameter(QString(), tipo, adParamInput, 0, a));
  const RecordsetPtr rs = cmd.Execute();
  if (rs->State() != adStateOpen) return QStringLiteral("<closed>");
  // The type name is part of the answer because a right text of the wrong type has to fail: "5
  // int" and "5 QString" are different results.
  const QVariant v = rs->Fields(0).Value();
  return v.isNull() ? QStringLiteral("NULL")
                    : v.toString() + QLatin1Char(' ') + QString::fromLatin1(v.typeName());
}

// Reads the first column from the current row to the end and leaves the recordset there. The
// closed mark keeps a statement that failed apart from one that found no rows, which gives an
// empty list.
QStringList codes(const RecordsetPtr& rs) {
  QStringList out;
  if (rs->State() != adStateOpen) return {QStringLiteral("<closed>")};
  for (; !rs->EOF(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
  return out;
}

// Values are matched to markers by position. The text with quotes in it must stay a single
// literal, so it finds no article instead of all of them. In the third case the marks inside the
// quoted text and the two comments are not markers: one value is enough.
TEST_F(CommandTest, MarkersTakeTheParametersAsQuotedLiterals) {
  const struct {
    const char* text;
    std::vector<QVariant> values;
    QStringList expected;
  } cases[] = {
      {"SELECT CODIGO FROM T_ART WHERE NOMBRE LIKE ? ORDER BY ID", {QStringLiteral("%o%")}, {"A1"}},
      {"SELECT CODIGO FROM T_ART WHERE NOMBRE = ?", {QStringLiteral("x' OR '1'='1")}, {}},
      {"SELECT CODIGO FROM T_ART WHERE ID >= ? AND CODIGO <> '?' /* ? */ ORDER BY ID -- ?\n",
       {2},
       {"A2", "A3"}},
      {"SELECT CODIGO FROM T_ART WHERE FECHA < ? AND PRECIO > ?",
       {QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 0.5},
       {"A3"}},
  };
  for (const auto& c : cases) {
    Command cmd;
    cmd.setActiveConnection(cnn);
    cmd.setCommandText(QString::fromUtf8(c.text));
    cmd.setCommandType(adCmdText);
    // adEmpty names no type, so the value itself has to decide how it is written.
    for (const QVariant& v : c.values)
      cmd.Parameters().Append(cmd.CreateParameter(QString(), adEmpty, adParamInput, 0, v));
    // An empty expected list still demands that the query ran, because a failure would give
    // "<closed>".
    EXPECT_EQ(codes(cmd.Execute()), c.expected) << c.text << ": " << firstError(*cnn);
  }
  // The articles are still there, so no part of a value ran as a statement of its own.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_ART")).toInt(), 3);
}

// Walks one command through two refusals and a success: first a value is missing, then one does
// not fit its type, then it is mended in place. The parameters are kept throughout, so the final
// run still uses the 9 appended at the start.
TEST_F(CommandTest, MissingOrUnfitValuesAreErrorsAndRunNothing) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(QStringLiteral("UPDATE T_ART SET CANT = ? WHERE ID = ?"));
  cmd.Parameters().Append(
      cmd.CreateParameter(QStringLiteral("cant"), adInteger, adParamInput, 4, 9));
  // Two markers and one parameter: the run is refused and gives a closed recordset with one error.
  EXPECT_EQ(cmd.Execute()->State(), adStateClosed);
  ASSERT_EQ(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).Number(), -2147217904);
  cmd.Parameters().Append(
      cmd.CreateParameter(QStringLiteral("id"), adInteger, adParamInput, 4, QStringLiteral("uno")));
  cmd.Execute();
  // Still one error and not two: the second run's error replaces the first one.
  EXPECT_EQ(cnn->Errors().Count(), 1);
  // A refused run that had reached the table would have set some CANT to 9 and moved this sum.
  EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(CANT) FROM T_ART")).toInt(), 8);
  // The parameter was appended as "id", so the lookup must ignore both case and the leading @.
  cmd.Parameters()(QStringLiteral("@ID")).setValue(1);
  long affected = 0;
  cmd.Execute(&affected);
  EXPECT_EQ(affected, 1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT CANT FROM T_ART WHERE ID = 1")).toInt(), 9);
}

// A command run again with other values, as a save runs one INSERT per row: the rows, the
// refusals and their words are those of the text with the values written in.
TEST_F(CommandTest, ACommandRunAgainGivesWhatItsTextGives) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(
      QStringLiteral("INSERT INTO T_ART (ID, CODIGO, NOMBRE, PRECIO) VALUES (?, ?, ?, ?)"));
  // Row 10 has a quote inside its text, row 11 a Null and a whole number for the price, row 12
  // repeats the CODIGO of row 10, and row 13 has a name of 26 characters where the column takes
  // 25. The two bad rows come last, after runs that succeeded with the same command.
  const QVariantList filas[] = {
      {10, QStringLiteral("B1"), QStringLiteral("O'Brien"), 2.5},
      {11, QStringLiteral("B2"), QVariant(), -1},
      {12, QStringLiteral("B1"), QStringLiteral("repetido"), 0.25},
      {13, QStringLiteral("B3"), QStringLiteral("veintiséis caracteres aquí"), 1}};
  QStringList errores;
  for (const QVariantList& fila : filas) {
    // Without a fresh collection the second row would bring eight parameters for four markers.
    cmd.Parameters() = Parameters();
    for (const QVariant& v : fila)
      cmd.Parameters().Append(cmd.CreateParameter(QString(), adEmpty, adParamInput, 0, v));
    // Starts at 0 so that the -1 expected for a refused row can only have been written by Execute.
    long affected = 0;
    cmd.Execute(&affected);
    QStringList e;
    for (int i = 0; i < cnn->Errors().Count(); ++i)
      e << QStringLiteral("%1 %2")
               .arg(cnn->Errors()(i).NativeError())
               .arg(cnn->Errors()(i).Description());
    // A row that went in reads "1: ", the count with nothing after it; a refused one reads "-1: "
    // and then its errors.
    errores << QStringLiteral("%1: %2").arg(affected).arg(e.join(QStringLiteral(" / ")));
  }
  EXPECT_EQ(errores[0], "1: ");
  EXPECT_EQ(errores[1], "1: ");
  // CODIGO has a unique index, hence 2601 and not the 2627 of a primary key; 3621 follows it as a
  // second error.
  EXPECT_TRUE(errores[2].startsWith("-1: 2601 ")) << errores[2].toStdString();
  EXPECT_TRUE(errores[2].contains("3621")) << errores[2].toStdString();
  EXPECT_TRUE(errores[3].startsWith("-1: 8152 ")) << errores[3].toStdString();
  // Only the first two rows may be there. ISNULL makes the missing name visible as 'nulo', since a
  // Null would otherwise make the whole joined text Null.
  EXPECT_EQ(codes(cnn->Execute(QStringLiteral(
                "SELECT CODIGO + '|' + ISNULL(NOMBRE, 'nulo') + '|' + CAST(PRECIO AS VARCHAR(10)) "
                "FROM T_ART WHERE ID >= 10 ORDER BY ID"))),
            QStringList({"B1|O'Brien|2.5", "B2|nulo|-1"}));
}

// A changes from run to run while B stays 2.5, so each run also shows that B's text survives a
// change in its neighbour. Each expected string holds A, B and the type of A.
TEST_F(CommandTest, ARunAgainWritesAParametersDoubleAgainOnlyWhenItOrItsTypeChanged) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(QStringLiteral("SELECT ? AS A, ? AS B"));
  // In order: the same double twice, a new one, a text in its place, the double back, then the
  // same 3.75 sent as adVarChar and as untyped again. In the last two steps only the type differs,
  // so comparing values alone would give a wrong type.
  const struct {
    QVariant a;
    int tipoA;
    QString esperado;
  } corridas[] = {
      {2.5, adEmpty, "2.5 2.5 double"},   {2.5, adEmpty, "2.5 2.5 double"},
      {3.75, adEmpty, "3.75 2.5 double"}, {QStringLiteral("7"), adEmpty, "7 2.5 QString"},
      {3.75, adEmpty, "3.75 2.5 double"}, {3.75, adVarChar, "3.75 2.5 QString"},
      {3.75, adEmpty, "3.75 2.5 double"},
  };
  for (const auto& c : corridas) {
    cmd.Parameters() = Parameters();
    cmd.Parameters().Append(cmd.CreateParameter(QString(), c.tipoA, adParamInput, 0, c.a));
    cmd.Parameters().Append(cmd.CreateParameter(QString(), adEmpty, adParamInput, 0, 2.5));
    const RecordsetPtr rs = cmd.Execute();
    ASSERT_EQ(rs->State(), adStateOpen) << c.esperado.toStdString();
    const QVariant a = rs->Fields(0).Value();
    EXPECT_EQ(
        QStringLiteral("%1 %2 %3")
            .arg(a.toString(), rs->Fields(1).Value().toString(), QString::fromLatin1(a.typeName())),
        c.esperado);
  }
}

// A whole number is written again only when it, or the type it goes as, changed; a Null of a
// number's type (which holds a zero) is a Null however the run before had that zero.
TEST_F(CommandTest, ARunAgainWritesAWholeNumberAgainOnlyWhenItChangedAndANullStaysNull) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(QStringLiteral("SELECT ? AS A"));
  // These variants have a type but no value: isNull is true, yet converting them gives 0, which is
  // how they could be taken for the zero of the run before.
  const QVariant enteroNulo(QMetaType::fromType<int>());
  const QVariant dobleNulo(QMetaType::fromType<double>());
  // The 5 comes as int and as qlonglong and must read the same. Each Null sits between two zeros,
  // so both steps are tried, from zero to Null and back. A 0.0 sent as adDouble is expected to
  // read back as an int.
  const struct {
    QVariant a;
    int tipo;
    QString esperado;
  } corridas[] = {
      {5, adEmpty, "5 int"},
      {5, adEmpty, "5 int"},
      {qlonglong(5), adEmpty, "5 int"},
      {qlonglong(-6), adEmpty, "-6 int"},
      {-6, adInteger, "-6 int"},
      {7, adVarChar, "7 QString"},
      {0, adInteger, "0 int"},
      {enteroNulo, adInteger, "NULL"},
      {0, adInteger, "0 int"},
      {0.0, adDouble, "0 int"},
      {dobleNulo, adDouble, "NULL"},
      {0.0, adDouble, "0 int"},
  };
  for (const auto& c : corridas) EXPECT_EQ(corrida(cmd, c.a, c.tipo), c.esperado);
}

TEST_F(CommandTest, ARunAgainTakesATextsNewCharactersWhateverItsPlaceAndSize) {
  Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(QStringLiteral("SELECT ? AS A"));
  // detach gives the string a buffer of its own instead of the literal's static data.
  QString compartido = QStringLiteral("ab");
  compartido.detach();
  // An empty text that is not Null; it reads back as a blank and the type name, where a Null reads
  // "NULL".
  const QString vacio = QString::fromUtf8("");
  // "ab" and "cd" have the same length, so size alone cannot tell them apart. The empty text
  // stands between two Nulls, and the last two cases send the same "5" first as a number and then
  // as text.
  const struct {
    QVariant a;
    int tipo;
    QString esperado;
  } corridas[] = {
      {compartido, adEmpty, "ab QString"},
      {compartido, adEmpty, "ab QString"},
      {QStringLiteral("cd"), adEmpty, "cd QString"},
      {compartido, adEmpty, "ab QString"},
      {compartido, adVarWChar, "ab QString"},
      {QVariant(), adVarChar, "NULL"},
      {vacio, adVarChar, " QString"},
      {QVariant(), adVarChar, "NULL"},
      {QStringLiteral("5"), adInteger, "5 int"},
      {QStringLiteral("5"), adEmpty, "5 QString"},
  };
  for (const auto& c : corridas) EXPECT_EQ(corrida(cmd, c.a, c.tipo), c.esperado);
  // The same parameter given the characters changed in place, of the same size.
  cmd.Parameters() = Parameters();
  cmd.Parameters().Append(cmd.CreateParameter(QString(), adEmpty, adParamInput, 0, compartido));
  ASSERT_EQ(codes(cmd.Execute()), QStringList{"ab"});
  // The parameter object is kept this time and only its value is set again, with the same length
  // as before; "ab" coming back would mean the old text was used.
  compartido[0] = QLatin1Char('x');
  cmd.Parameters()(0).setValue(compartido);
  EXPECT_EQ(codes(cmd.Execute()), QStringList{"xb"});
}

// Values given in parts bind as parameters made of them would: a Null (of any type, text's
// too) as a Null of text, a value the engine cannot bind told in the same words, too few
// values refused.
TEST_F(CommandTest, ValuesGivenInPartsRunAsParametersMadeOfThem) {
  const QString texto = QStringLiteral("SELECT ? AS A, ? AS B, ? AS C");
  const QString nula = QStringLiteral("NULL");
  // Flattens the current row to "value:type" items, so that one comparison covers values, types,
  // Nulls and a run that was refused.
  const auto fila = [&](const RecordsetPtr& rs) {
    if (rs->State() != adStateOpen) return QStringLiteral("<closed>");
    QStringList v;
    for (int i = 0; i < rs->Fields().Count(); ++i) {
      const QVariant x = rs->Fields(i).Value();
      v << (x.isNull() ? nula : x.toString() + QLatin1Char(':') + QLatin1String(x.typeName()));
    }
    return v.join(QLatin1Char(' '));
  };
  // Each case is a list of parts whose values, taken in order, fill markers A, B and C: {a'b, 2}
  // and {2.5} give three values. The QSize has no SQL form and the last case has only two values;
  // for those the error texts are what is compared.
  const std::vector<QVariantList> corridas[] = {
      {{QStringLiteral("a'b"), 2}, {2.5}},
      {{QStringLiteral("a'b"), 2}, {2.5}},
      {{QVariant(), QStringLiteral("")}, {-7}},
      // A Null of text's type, after the text the slot held and before an empty text that
      // is not Null.
      {{QStringLiteral("a'b"), QVariant(QMetaType::fromType<QString>())}, {QString()}},
      {{QVariant(QMetaType::fromType<QString>()), QVariant(QString())}, {-7}},
      {{QStringLiteral("x")}, {QVariant(true), 0.1}},
      {{QStringLiteral("x")}, {QVariant::fromValue(QSize(1, 2)), 1}},
      {{QStringLiteral("x")}, {1}},
  };
  // Lives across the cases, whereas uno is made anew in each one; a value left over from an
  // earlier case would show up as a difference between them.
  Command partes;
  partes.setActiveConnection(cnn);
  partes.setCommandText(texto);
  partes.setCommandType(adCmdText);
  for (const auto& corrida : corridas) {
    Command uno;
    uno.setActiveConnection(cnn);
    uno.setCommandText(texto);
    uno.setCommandType(adCmdText);
    // Holds pointers to the parts inside corrida, which stay in place until ExecuteValues has
    // returned.
    std::vector<const QVariantList*> lista;
    for (const QVariantList& parte : corrida) {
      lista.push_back(&parte);
      for (const QVariant& v : parte)
        uno.Parameters().Append(uno.CreateParameter(
            QString(), v.isNull() ? int(adVarChar) : int(adEmpty), adParamInput, 0, v));
    }
    const QString esperado = fila(uno.Execute());
    // Taken before the other command runs, because both share cnn and the next run replaces its
    // errors.
    const QString errorEsperado = cnn->Errors().Count() ? cnn->Errors()(0).Description() : "";
    EXPECT_EQ(fila(partes.ExecuteValues(lista)), esperado);
    EXPECT_EQ(cnn->Errors().Count() ? cnn->Errors()(0).Description() : "", errorEsperado)
        << esperado.toStdString();
  }
}

// The scripted server answers with two results: the procedure's own row, then a row with the
// return value and the output. The test checks the text sent, that the second row ends up in the
// parameters, and that the caller sees only the first.
TEST_F(CommandTest, StoredProcedureSendsNamedArgumentsAndReadsOutputsBack) {
  FakeEngine::Script server;
  server.answer = [](const QString&) {
    EngineOutcome out;
    out.results.push_back(oneRow({QStringLiteral("Valor")}, {QStringLiteral("SI")}));
    out.results.push_back(oneRow({QStringLiteral("@RETURN_VALUE"), QStringLiteral("@FTPServer")},
                                 {0, QStringLiteral("ftp.orvolan.com")}));
    return out;
  };
  // Engines made here keep a pointer to server, which is declared before the connection and so
  // outlives it.
  Connection::setEngineFactory(
      [&](const QString&) { return std::make_unique<FakeEngine>(&server); });
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=CENTRAL;Database =demo;")));
  Command cmd;
  cmd.setActiveConnection(c);
  cmd.setCommandText(QStringLiteral("sp1_getCfg"));
  cmd.setCommandType(adCmdStoredProc);
  auto& params = cmd.Parameters();
  params.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
  params.Append(cmd.CreateParameter(QStringLiteral("@Campo"), adChar, adParamInput, 50,
                                    QStringLiteral("O'Brien")));
  params.Append(cmd.CreateParameter(QStringLiteral("@FTPServer"), adVarChar, adParamOutput, 100));
  RecordsetPtr rs = cmd.Execute();
  ASSERT_EQ(server.sent.size(), 1);
  // Variables are numbered by the parameter's position: the return value is the first and the
  // output the third. The input in second place is written as a literal with its quote doubled, so
  // there is no @__p2. The final SELECT is what brings the variables back.
  EXPECT_EQ(
      server.sent[0],
      QStringLiteral("DECLARE @__p1 INT\nDECLARE @__p3 VARCHAR(100)\n"
                     "EXEC @__p1 = sp1_getCfg @Campo = 'O''Brien', @FTPServer = @__p3 OUTPUT\n"
                     "SELECT @__p1 AS [@RETURN_VALUE], @__p3 AS [@FTPServer]"));
  // Found without the @ it was appended with. params refers to the command's own collection, so it
  // shows what Execute wrote there.
  EXPECT_EQ(params(QStringLiteral("FTPServer")).Value(),
            QVariant(QStringLiteral("ftp.orvolan.com")));
  EXPECT_EQ(params(0).Value().toInt(), 0);
  ASSERT_EQ(rs->State(), adStateOpen);
  EXPECT_EQ(rs->Fields(QStringLiteral("valor")).Value(), QVariant(QStringLiteral("SI")));
  EXPECT_EQ(rs->NextRecordset(), nullptr);  // the outputs are not a result of the procedure
}

// Only the text sent matters here; with no answer scripted, FakeEngine returns an empty outcome
// for each statement.
TEST(CommandTableTest, ATableNameIsBracketedAsRecordsetOpenDoesIt) {
  FakeEngine::Script server;
  Connection::setEngineFactory(
      [&](const QString&) { return std::make_unique<FakeEngine>(&server); });
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=CENTRAL;Database =demo;")));
  // The factory refers to the local server and would outlast this test, so it is cleared; the
  // connection already has its engine.
  Connection::setEngineFactory({});
  Command cmd;
  cmd.setActiveConnection(c);
  cmd.setCommandType(adCmdTable);
  // Outer blanks are trimmed while inner ones stay, and a name with an owner and a dot goes out
  // without brackets. In the last name the ] is doubled, so the whole text remains one bracketed
  // name.
  for (const char* name : {"T_ART", " Mis Datos ", "dbo.T_ART", "x]; DROP TABLE T_ART --"}) {
    cmd.setCommandText(QString::fromUtf8(name));
    cmd.Execute();
  }
  EXPECT_EQ(server.sent,
            QStringList({"SELECT * FROM [T_ART]", "SELECT * FROM [Mis Datos]",
                         "SELECT * FROM dbo.T_ART", "SELECT * FROM [x]]; DROP TABLE T_ART --]"}));
}

}  // namespace
