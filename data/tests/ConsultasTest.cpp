// One-row lookups, maximum codes, SQL literals, type sets, name utilities and schema
// additions.

#include "data/tests/BaseDePrueba.h"

#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"

namespace {

// Each test begins with the two rows inserted in SetUp. Their padding, their apostrophe, the NULL
// and the values 1 and 1.5 decide the expected results below.
class Consultas : public BaseDePrueba {
 protected:
  void SetUp() override {
    BaseDePrueba::SetUp();
    abre(QStringLiteral("consultas.db"), true, false);
    ejecuta(
        "CREATE TABLE T_COD (CODIGO VARCHAR(25) COLLATE TSQL, NOMBRE VARCHAR(50) COLLATE TSQL, "
        "N NUMERIC(18,4))");
    ejecuta("INSERT INTO T_COD VALUES ('  A1  ', 'Uno', 1)");
    ejecuta("INSERT INTO T_COD VALUES ('O''Brien', NULL, 1.5)");
    // Drops the CREATE and the INSERTs from the list of sent statements, because the tests count
    // that list and read it from index 0.
    enviados_.clear();
  }
};

// Each case checks two things: the answer, against the real rows, and the exact text sent. The ST
// variant is written differently: it has no TOP 1, and for a text key neither the column nor the
// value is trimmed.
TEST_F(Consultas, ExisteEnTablaTextoYResultado) {
  struct Caso {
    bool st;
    const char* valor;
    const char* campo;
    int tipo;
    const char* condicion;
    const char* sql;
    bool existe;
  };
  // With key ' A1 ' and type 8, ExisteEnTabla trims both sides and finds the row. ExisteEnTablaST
  // compares ' A1 ', one blank in front, with the stored code, which has two, and does not. With
  // an empty field name the condition alone filters, and WHERE is added only when the condition
  // does not bring its own. As a number, '1,5' is read as 1 and finds the first row, '1.5' finds
  // the second, and 'x' is read as 0, which no row has.
  const Caso casos[] = {
      {false, " A1 ", "CODIGO", 8, "",
       "SELECT TOP 1  * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='A1'", true},
      {true, " A1 ", "CODIGO", 8, "", "SELECT * FROM T_COD with(nolock)   WHERE CODIGO =' A1 '",
       false},
      {false, "O'Brien", "CODIGO", 8, "",
       "SELECT TOP 1  * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='O''Brien'", true},
      {false, "", "", 8, " where N = 1", "SELECT TOP 1 * FROM T_COD with(nolock)   where N = 1",
       true},
      {false, "", "", 8, "N = 7", "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE N = 7", false},
      {true, "", "", 8, "N = 1", "SELECT * FROM T_COD with(nolock)   WHERE N = 1", true},
      // The leading number: the comma stops it, the point is always the separator.
      {false, "1,5", "N", 5, "", "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE N = 1", true},
      {false, "1.5", "N", 5, "", "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE N = 1.5", true},
      {false, "x", "N", 3, "", "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE N = 0", false},
      // A date or a key of any other kind is quoted: it never becomes SQL of its own.
      {false, " 05/01/2024 ", "CODIGO", 7, "",
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE CODIGO = '05/01/2024' ", false},
      {false, "x' OR '1'='1", "CODIGO", 0, "",
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE CODIGO = 'x'' OR ''1''=''1'", false},
      {true, "1 OR 1=1", "CODIGO", 200, "",
       "SELECT * FROM T_COD with(nolock)   WHERE CODIGO = '1 OR 1=1'", false},
  };
  // The expected texts are the same under both settings: the decimal separator of the workstation
  // must not reach these statements.
  for (const vb::Regional& r : {vb::Regional::spanish(), vb::Regional::spanishWithPoint()}) {
    vb::ScopedRegional regional(r);
    for (const Caso& c : casos) {
      enviados_.clear();
      const QString valor = QString::fromUtf8(c.valor);
      const QString cond = QString::fromUtf8(c.condicion);
      const QString campo = QString::fromUtf8(c.campo);
      const bool existe = c.st ? gDB().ExisteEnTablaST("T_COD", valor, campo, nullptr, c.tipo, cond)
                               : gDB().ExisteEnTabla("T_COD", valor, campo, nullptr, c.tipo, cond);
      EXPECT_EQ(existe, c.existe) << c.sql;
      ASSERT_EQ(enviados_.size(), 1) << c.sql;
      EXPECT_EQ(enviados_[0], QString::fromUtf8(c.sql));
    }
  }
}

TEST_F(Consultas, ExisteEnTablaDejaLaFilaAbiertaParaElLlamador) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM T_COD"), rs);  // still open from before
  ASSERT_EQ(rs->State(), ado::adStateOpen);
  // The recordset is still open on the whole table here, and the lookup must replace that content
  // with its own row. The type is left to its default, which trims: A1 finds the padded code.
  EXPECT_TRUE(gDB().ExisteEnTabla("T_COD", "A1", "CODIGO", &rs));
  ASSERT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_EQ(rs->Fields("NOMBRE").Value().toString(), "Uno");
  gDB().CierraRecordset(rs);
  EXPECT_EQ(rs->State(), ado::adStateClosed);
  gDB().CierraRecordset(rs);  // closing a closed one does nothing

  // Not read-only: the caller changes the row it found.
  ASSERT_TRUE(gDB().ExisteEnTablaST("T_COD", "", "", &rs, 8, "N = 1", false));
  // The new value goes in through the recordset and is read back with a separate query after
  // closing, which shows that it reached the table and not only the recordset.
  rs->Fields("NOMBRE").setValue(QStringLiteral("Cambiado"));
  EXPECT_TRUE(rs->Update());
  gDB().CierraRecordset(rs);
  EXPECT_EQ(valor("SELECT NOMBRE FROM T_COD WHERE N = 1").toString(), "Cambiado");
}

TEST_F(Consultas, SentenciaConFilasParaElLlamador) {
  ado::RecordsetPtr rs;
  long filas = 0;
  gDB().EjecutaConsultaSQL(QStringLiteral("SELECT NOMBRE FROM T_COD ORDER BY N"), &filas, &rs);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_EQ(rs->Fields(0).Value().toString(), "Uno");
  gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE T_COD SET N = N + 1"), &filas);
  EXPECT_EQ(filas, 2);
}

TEST_F(Consultas, DatosTablaTextoYResultado) {
  struct Caso {
    const char* valor;
    const char* devuelto;
    QVariant tipo;
    const char* condicion;
    bool usaTrim;
    const char* sql;
    const char* resultado;
  };
  // With usaTrim off, 'A1' is compared with the padded code and the result is empty. An empty
  // result has two causes that the caller cannot tell apart: no such row (ZZ), or a row whose
  // column is NULL (the NOMBRE of O'Brien). A condition of blanks counts as none, so no AND is
  // added for it.
  const Caso casos[] = {
      {" A1", "NOMBRE", 8, "", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='A1' ", "Uno"},
      {"A1", "NOMBRE", QStringLiteral("'"), "N = 1", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='A1'  AND N = 1",
       "Uno"},
      {"A1", "NOMBRE", 8, "", false, "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE CODIGO ='A1' ",
       ""},
      {"O'Brien", "NOMBRE", 8, " ", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='O''Brien' ", ""},
      {"O'Brien", "CODIGO", 8, "", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='O''Brien' ",
       "O'Brien"},
      {"ZZ", "NOMBRE", 8, "", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='ZZ' ", ""},
      // A date or a key of any other kind is quoted: it never becomes SQL of its own.
      {" 05/01/2024 ", "NOMBRE", 7, "", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE CODIGO = '05/01/2024' ", ""},
      {"x' OR '1'='1", "NOMBRE", 0, "", true,
       "SELECT TOP 1 * FROM T_COD with(nolock)  WHERE CODIGO = 'x'' OR ''1''=''1'", ""},
  };
  for (const Caso& c : casos) {
    enviados_.clear();
    QVariant tipo = c.tipo;
    EXPECT_EQ(
        gDB().DatosTabla("T_COD", c.valor, c.devuelto, "CODIGO", tipo, c.condicion, c.usaTrim),
        QString::fromUtf8(c.resultado))
        << c.sql;
    // The quote character is replaced by 8 in the caller's variable; a numeric code stays as it
    // was.
    EXPECT_EQ(tipo, c.tipo == QVariant(QStringLiteral("'")) ? QVariant(8) : c.tipo);
    ASSERT_EQ(enviados_.size(), 1);
    EXPECT_EQ(enviados_[0], QString::fromUtf8(c.sql));
  }
}

// Each instance looks in its own database.
TEST_F(Consultas, ExisteEnTablaSTMiraLaConexionDeLaInstancia) {
  // T_OTRA is created only in otra.db, so a lookup sent through the main connection could not find
  // the row.
  DB_Dll& otra = gDBKV();
  otra.gServidor = QStringLiteral("sqlite");
  otra.gDBName = creaBase(QStringLiteral("otra.db"), false);
  otra.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(otra.gOpenFlag);
  otra.gCnn->Execute(QStringLiteral("CREATE TABLE T_OTRA (ID VARCHAR(5) COLLATE TSQL)"));
  otra.gCnn->Execute(QStringLiteral("INSERT INTO T_OTRA VALUES ('k')"));
  EXPECT_TRUE(otra.ExisteEnTablaST("T_OTRA", "k", "ID"));
  EXPECT_FALSE(otra.ExisteEnTablaST("T_OTRA", "z", "ID"));
  EXPECT_TRUE(cajas_->shown().isEmpty());
}

// The row A1 exists; only the column asked for does not. Both calls return an empty text, and the
// last argument of the first one keeps the error box from being shown.
TEST_F(Consultas, DatosTablaAnteUnaColumnaQueNoExiste) {
  EXPECT_EQ(gDB().DatosTabla("T_COD", "A1", "NO_HAY", "CODIGO", 8, "", true, true), "");
  EXPECT_TRUE(cajas_->shown().isEmpty());
  cajas_->expectMsgBox(3, QString(), QStringLiteral("Aviso al Operador"));
  EXPECT_EQ(gDB().DatosTabla("T_COD", "A1", "NO_HAY", "CODIGO"), "");
}

TEST_F(Consultas, MaximoDeCodigosDeArticulo) {
  ejecuta("CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE TSQL, F DATETIME)");
  QString cond;
  // On an empty table the result depends on the kind of column: 0 for a code, an empty text for
  // type 7.
  EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", QVariant(), cond), QVariant(0.0));
  EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "F", 7), QVariant(QString()));
  // The codes are text, so they compare character by character. '0999' is the highest of all,
  // because '0' sorts after a blank. The second query leaves out codes whose first non-blank
  // character is 0; of ' 123' and ' 45' the highest is then ' 45', since '4' sorts after '1'. The
  // result is 45 and not 123.
  ejecuta("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('0999'), (' 123'), (' 45')");
  enviados_.clear();
  EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", QVariant(), cond), QVariant(45.0));
  EXPECT_EQ(cond, " substring(ltrim(idarticulo),1,1)<>'0'");
  ASSERT_EQ(enviados_.size(), 2);
  EXPECT_EQ(enviados_[0], "SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS");
  EXPECT_EQ(enviados_[1],
            "SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE "
            "substring(ltrim(idarticulo),1,1)<>'0'");

  enviados_.clear();
  EXPECT_EQ(gDB().BuscaUltimoCodigo("T_COD", "N", QVariant(), "  "), QVariant(1.5));
  EXPECT_EQ(gDB().BuscaMinimo("T_COD", "N", QVariant(), "N > 1"), QVariant(1.5));
  EXPECT_EQ(enviados_,
            QStringList({"SELECT MAX(N) AS MAYOR FROM T_COD",
                         "SELECT MIN(N) AS MENOR FROM T_COD  with(nolock)  WHERE N > 1"}));
}

TEST_F(Consultas, SQLValuePorTipoYSeparador) {
  struct Caso {
    QVariant valor;
    const char* tipo;
    const char* coma;   // decimal comma
    const char* punto;  // decimal point
  };
  const QDateTime navidad(QDate(2024, 12, 25), QTime(0, 0));
  // Under @ a number is written with a point in both settings; quoted or bare it follows the
  // workstation, so 1234.5 becomes 1234,5 with the comma. Under @ four decimals are kept:
  // -2.123456 gives -2.1235. A missing value and an empty text differ when quoted, NULL against
  // '', but both are 0 under @. A date at midnight is written without its time. The text 0,5 gives
  // 5 with the point setting, where the comma is no decimal separator.
  const Caso casos[] = {
      {QVariant(), "'", "NULL", "NULL"},
      {QVariant(), "@", "0", "0"},
      {QVariant(), "", "NULL", "NULL"},
      {QString(""), "'", "''", "''"},
      {QString(""), "@", "0", "0"},
      {QString(""), "", "", ""},
      {QString("abc"), "'", "'abc'", "'abc'"},
      {QString("O'Brien"), "'", "'O''Brien'", "'O''Brien'"},
      {QString("O'Brien"), "", "O'Brien", "O'Brien"},
      {1234.5, "@", "1234.5", "1234.5"},
      {1234.5, "'", "'1234,5'", "'1234.5'"},
      {1234.5, "", "1234,5", "1234.5"},
      {0.5, "@", "0.5", "0.5"},
      {-2.123456, "@", "-2.1235", "-2.1235"},
      {QString("0,5"), "@", "0.5", "5"},  // typed text is read in the workstation's form
      {QString("abc"), "@", "0", "0"},
      {navidad, "'", "'25/12/2024'", "'25/12/2024'"},
      {QDateTime(QDate(2024, 12, 25), QTime(10, 30)), "'", "'25/12/2024 10:30:00'",
       "'25/12/2024 10:30:00'"},
  };
  DB_Dll db;
  for (int i = 0; i < 2; ++i) {
    vb::ScopedRegional regional(i == 0 ? vb::Regional::spanish()
                                       : vb::Regional::spanishWithPoint());
    for (const Caso& c : casos) {
      const QString esperado = QString::fromUtf8(i == 0 ? c.coma : c.punto);
      EXPECT_EQ(db.SQLValue(c.valor, c.tipo), esperado) << c.coma << " " << c.tipo;
      EXPECT_EQ(db.SQLValue2(c.valor, c.tipo), esperado);
    }
  }
}

// A number that no amount holds is refused naming it, for the caller's error box.
TEST_F(Consultas, SQLValueDeUnNumeroFueraDeRangoLoNombra) {
  // The limit is that of a Currency, a 64-bit integer counting ten-thousandths:
  // 9223372036854775807 / 10000 = 922337203685477.5807. The three values lie outside it, one of
  // them on the negative side.
  DB_Dll db;
  for (const char* valor : {"8888888888888888844444", "1E22", "-99999999999999999"}) {
    try {
      db.SQLValue(QString::fromLatin1(valor), "@");
      ADD_FAILURE() << valor;
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, vb::vbErrOverflow);
      EXPECT_TRUE(e.Description.contains(QLatin1String(valor))) << e.Description.toStdString();
    }
  }
  EXPECT_EQ(db.SQLValue(QStringLiteral("922337203685477"), "@"), QStringLiteral("922337203685477"));
}

// Round trip of a text with single and doubled apostrophes. Each one is doubled in the literal, so
// ''doble'' travels with four on each side and is stored with two. The text has exactly 25
// characters, the declared width of CODIGO.
TEST_F(Consultas, UnTextoConApostrofesVuelveIgualDeLaBase) {
  const QString texto = QStringLiteral("l'ombra ''doble'' y 'fin'");
  ejecuta("INSERT INTO T_COD (CODIGO) VALUES (" + gDB().SQLValue(texto, "'") + ")");
  EXPECT_EQ(valor("SELECT CODIGO FROM T_COD WHERE N IS NULL").toString(), texto);
  EXPECT_TRUE(gDB().ExisteEnTabla("T_COD", texto, "CODIGO"));
}

TEST_F(Consultas, ConjuntosDeTipos) {
  DB_Dll db;
  struct Caso {
    int tipo;
    bool fecha, texto, numero, moneda, logico;
  };
  const Caso casos[] = {
      {7, true, false, false, false, false},   {135, true, false, false, false, false},
      {64, true, false, false, false, false},  {202, false, true, false, false, false},
      {129, false, true, false, false, false}, {8, false, true, false, false, false},
      {3, false, false, true, false, false},   {131, false, false, true, false, false},
      {21, false, false, true, false, false},  {6, false, false, false, true, false},
      {11, false, false, false, false, true},  {139, false, false, false, false, false},
      {72, false, false, false, false, false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(db.adodate(c.tipo), c.fecha) << c.tipo;
    EXPECT_EQ(db.ADOText(c.tipo), c.texto) << c.tipo;
    EXPECT_EQ(db.ADONumeric(c.tipo), c.numero) << c.tipo;
    EXPECT_EQ(db.ADOCurrency(c.tipo), c.moneda) << c.tipo;
    EXPECT_EQ(db.ADOBoolean(c.tipo), c.logico) << c.tipo;
    EXPECT_EQ(db.ADOComilla(c.tipo), c.fecha || c.texto ? "'" : "") << c.tipo;
  }
}

TEST_F(Consultas, UtilidadesDeNombres) {
  DB_Dll db;
  QString n = "dbo.TABLA";
  EXPECT_EQ(db.stSTF(n, 0), "dbo");
  EXPECT_EQ(db.stSTF(n, 1), "TABLA");
  // With three parts the first is dropped, and the caller's variable is changed as well, so n has
  // to be assigned again before the next check.
  n = "srv.db.TABLA";
  EXPECT_EQ(db.stSTF(n, 0), "db.TABLA");
  EXPECT_EQ(n, "db.TABLA");
  n = "TABLA";
  EXPECT_EQ(db.stSTF(n, 1), "TABLA");
  EXPECT_EQ(db.AddBrackets("MI TABLA"), "[MI TABLA]");
  EXPECT_EQ(db.AddBrackets("[MI TABLA]"), "[MI TABLA]");
  EXPECT_EQ(db.StripConnect("CLIENTES -> BASE"), "CLIENTES");
  EXPECT_EQ(db.StripConnect("->X"), "");
  EXPECT_EQ(db.StripBrackets("[A B]"), "A B");
  EXPECT_EQ(db.StripBrackets("["), "");
  n = "dbo.T";
  EXPECT_EQ(db.StripOwner(n), "T");
  EXPECT_EQ(n, "T");
  EXPECT_EQ(db.StripFileName("C:\\datos\\base.mdb"), "C:\\datos");
  EXPECT_EQ(db.StripFileName("base.mdb"), "");
}

TEST_F(Consultas, AgregadoDeColumnas) {
  EXPECT_TRUE(gDB().ExisteTablaDB("t_cod "));
  EXPECT_FALSE(gDB().ExisteTablaDB("T_OTRA"));
  ejecuta("CREATE VIEW V_COD AS SELECT CODIGO FROM T_COD");
  EXPECT_TRUE(gDB().ExisteTablaDB("V_COD"));
  EXPECT_TRUE(gDB().ExisteCampoDB("T_COD", " nombre"));
  EXPECT_FALSE(gDB().ExisteCampoDB("T_COD", "EXTRA"));

  enviados_.clear();
  // The missing column is created on the spot. It does not admit nulls and T_COD already has rows,
  // so it needs a default for them; the constraint name is made of DF, the table and the column.
  EXPECT_TRUE(gDB().VerCampoDB("T_COD", "EXTRA", true, "numeric(18,4)", false, 0));
  ASSERT_FALSE(enviados_.isEmpty());
  EXPECT_EQ(enviados_.last(),
            "ALTER TABLE dbo.T_COD ADD EXTRA numeric(18,4) Not Null  CONSTRAINT DF_T_COD_EXTRA "
            "DEFAULT (0)");
  EXPECT_TRUE(gDB().ExisteCampoDB("T_COD", "EXTRA"));

  enviados_.clear();
  gDB().AddField("T_COD", "OTRO", "varchar(10)", true);
  EXPECT_EQ(enviados_.last(), "ALTER TABLE dbo.T_COD ADD OTRO varchar(10) Null ");

  enviados_.clear();
  // For a table that does not exist the answer is also true, yet no ALTER is sent: true alone does
  // not prove that the column is there.
  EXPECT_TRUE(gDB().VerCampoDB("NO_HAY", "X", true, "int", true));
  EXPECT_TRUE(enviados_.filter("ALTER").isEmpty());
}

}  // namespace
