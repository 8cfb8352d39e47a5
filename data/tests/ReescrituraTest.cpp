// Rewriting of SQL: per-user security views, the Oracle dialect and the Oracle script
// runner.

#include "data/tests/BaseDePrueba.h"

#include "data/TextoSQL.h"

#include "platform/vb/Regional.h"

namespace {

struct CasoVista {
  const char* sql;
  const char* admin;    // for an administrator
  const char* noAdmin;  // for any other user
};

TEST(Seguridad, VistasPorUsuario) {
  const CasoVista casos[] = {
      {"SELECT * FROM @Admin_V_TA_CAJAS a", "SELECT * FROM V_TA_CAJAS a",
       "SELECT * FROM V_TA_CAJAS a"},
      {"select * from ma_cuentas where x=1", "select * from ma_cuentas where x=1",
       "select * from SS_MA_CUENTAS where x=1"},
      {"SELECT (MA_CUENTAS.A) FROM V_TA_DEPOSITO d", "SELECT (MA_CUENTAS.A) FROM V_TA_DEPOSITO d",
       "SELECT (SS_MA_CUENTAS.A) FROM SS_V_TA_DEPOSITO d"},
      {"{MA_CUENTAS.Nombre}", "{MA_CUENTAS.Nombre}", "{SS_MA_CUENTAS.Nombre}"},
      // A name at the end, before a tab, a line break or a comma is redirected too.
      {"SELECT * FROM V_TA_CAJAS", "SELECT * FROM V_TA_CAJAS", "SELECT * FROM SS_V_TA_CAJAS"},
      {"SELECT * FROM V_TA_CAJAS,MA_CUENTAS", "SELECT * FROM V_TA_CAJAS,MA_CUENTAS",
       "SELECT * FROM SS_V_TA_CAJAS,SS_MA_CUENTAS"},
      {"SELECT * FROM\tV_TA_FAMILIAS\r\nWHERE 1=1", "SELECT * FROM\tV_TA_FAMILIAS\r\nWHERE 1=1",
       "SELECT * FROM\tSS_V_TA_FAMILIAS\r\nWHERE 1=1"},
      {"SELECT * FROM (SELECT * FROM V_TA_CAJAS)", "SELECT * FROM (SELECT * FROM V_TA_CAJAS)",
       "SELECT * FROM (SELECT * FROM SS_V_TA_CAJAS)"},
      {"FROM AC_CUENTASDIARIO_CCOSTO c, AC_CUENTASDIARIO d",
       "FROM AC_CUENTASDIARIO_CCOSTO c, AC_CUENTASDIARIO d",
       "FROM SS_AC_CUENTAS_DIARIO_CCOSTO c, SS_AC_CUENTASDIARIO d"},
      {"SELECT * FROM V_TA_CAJAS_X x", "SELECT * FROM V_TA_CAJAS_X x",
       "SELECT * FROM V_TA_CAJAS_X x"},
      // A marker anywhere keeps the real accounts table everywhere; the others still go.
      {"SELECT * FROM MA_CUENTAS m, @Admin_V_TA_DEPOSITO d, V_TA_CAJAS c",
       "SELECT * FROM MA_CUENTAS m, V_TA_DEPOSITO d, V_TA_CAJAS c",
       "SELECT * FROM MA_CUENTAS m, V_TA_DEPOSITO d, SS_V_TA_CAJAS c"},
      {"(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ",
       "(SELECT     TOP 1 idfamilia FROM v_ta_familias a  ",
       "(SELECT     TOP 1 idfamilia FROM v_ta_familias a  "},
      // Ledger entries that are not confidential leave the whole statement alone.
      {"SELECT * FROM MV_ASIENTOS a, MA_CUENTAS m", "SELECT * FROM MV_ASIENTOS a, MA_CUENTAS m",
       "SELECT * FROM MV_ASIENTOS a, MA_CUENTAS m"},
      {"SELECT * FROM SS_MV_ASIENTOS a, @admin_V_TA_CAJAS c",
       "SELECT * FROM SS_MV_ASIENTOS a, V_TA_CAJAS c",
       "SELECT * FROM SS_MV_ASIENTOS a, V_TA_CAJAS c"},
      // Text inside literals is data: it neither switches the rewrite nor gets rewritten.
      {"SELECT * FROM MA_CUENTAS WHERE d = 'MV_ASIENTOS'",
       "SELECT * FROM MA_CUENTAS WHERE d = 'MV_ASIENTOS'",
       "SELECT * FROM SS_MA_CUENTAS WHERE d = 'MV_ASIENTOS'"},
      {"SELECT * FROM MA_CUENTAS WHERE d = '@Admin_x'",
       "SELECT * FROM MA_CUENTAS WHERE d = '@Admin_x'",
       "SELECT * FROM SS_MA_CUENTAS WHERE d = '@Admin_x'"},
      {"UPDATE T SET d = ' MA_CUENTAS ' WHERE n = 'O''Brien MA_CUENTAS '",
       "UPDATE T SET d = ' MA_CUENTAS ' WHERE n = 'O''Brien MA_CUENTAS '",
       "UPDATE T SET d = ' MA_CUENTAS ' WHERE n = 'O''Brien MA_CUENTAS '"},
      // Nor do comments: a ledger table named in one does not switch the views off.
      {"SELECT * FROM V_TA_CAJAS /* MV_ASIENTOS */ c -- @Admin_\r\n",
       "SELECT * FROM V_TA_CAJAS /* MV_ASIENTOS */ c -- @Admin_\r\n",
       "SELECT * FROM SS_V_TA_CAJAS /* MV_ASIENTOS */ c -- @Admin_\r\n"},
  };
  DB_Dll db;
  gConfidencialidad = false;
  for (const CasoVista& c : casos) {
    db.gEsAdmin = true;
    EXPECT_EQ(db.SS_TSinonimos(c.sql).toStdString(), c.admin);
    db.gEsAdmin = false;
    EXPECT_EQ(db.SS_TSinonimos(c.sql).toStdString(), c.noAdmin);
  }
  gConfidencialidad = true;
  db.gEsAdmin = false;
  EXPECT_EQ(db.SS_TSinonimos("SELECT * FROM MV_ASIENTOS a, V_TA_DEPOSITO d").toStdString(),
            "SELECT * FROM SS_MV_ASIENTOS a, SS_V_TA_DEPOSITO d");
  gConfidencialidad = false;
}

TEST(Seguridad, LasMarcasSeQuitanSinCopiarUnTextoQueNoLasTiene) {
  const QString sin = QStringLiteral("SELECT * FROM T WHERE A = '@Admin_x' AND @Adminx = 1");
  EXPECT_EQ(TextoSQL(sin).sinMarcas().constData(), sin.constData());
  EXPECT_EQ(TextoSQL(QStringLiteral("INSERT INTO @Admin_T SELECT * FROM @ADMIN_U, '@Admin_'"))
                .sinMarcas(),
            "INSERT INTO T SELECT * FROM U, '@Admin_'");
  // An unclosed literal is kept as it stands, markers in it included.
  EXPECT_EQ(TextoSQL(QStringLiteral("SELECT @Admin_A, 'x @Admin_B")).sinMarcas(),
            "SELECT A, 'x @Admin_B");
}

// The quick scan lets a text pass unread only where reading it would change nothing, and
// the rewrites of the texts it reads stay as they were.
TEST(Seguridad, ElTextoQueNoPuedeCambiarPasaSinLeerse) {
  struct Caso {
    const char* sql;
    bool puede;
  };
  const Caso casos[] = {
      {"SELECT *, IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE IDARTICULO IN ('A', 'B')", false},
      {"SELECT IdArticulo FROM V_TA_DEPOSITO_MM with(nolock) WHERE IdArticulo IN ('1')", false},
      {"SELECT * FROM T WHERE A = '@Admin' AND @Adminx = 1", false},
      {"SELECT * FROM MA_CUENTA x, V_TA_CAJA, A_CUENTASDIARIO, _", false},
      {"SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO, x.MA_CUENTAS, MA_CUENTAS_2", false},
      {"SELECT a_b FROM c_d WHERE x = '_' -- MA_CUENTA", false},
      {"SELECT * FROM 'sin cerrar", false},
      {"", false},
      {"SELECT * FROM ma_cuentas", true},
      {"{MA_CUENTAS.Nombre}", true},
      {"SELECT (MA_CUENTAS.A) FROM T", true},
      {"SELECT * FROM @admin_T", true},
      {"SELECT * FROM T WHERE A = 'x V_TA_CAJAS'", false},
      {"SELECT * FROM T WHERE A = 'x V_TA_CAJAS '", true},
      {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO", true},
      {"SELECT * FROM\tmv_asientos;", true},
      {"SELECT 'año' FROM T", true},
      {"SELECT * FROM MA_CUENTA\u017F", true},
  };
  DB_Dll db;
  for (const Caso& c : casos) {
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(TextoSQL::puedeCambiar(sql), c.puede) << c.sql;
    if (c.puede) continue;
    EXPECT_EQ(TextoSQL(sql).conVistas(), sql) << c.sql;
    EXPECT_EQ(TextoSQL(sql).sinMarcas(), sql) << c.sql;
    EXPECT_EQ(db.SS_TSinonimos(sql).constData(), sql.constData());  // the same text, uncopied
  }
}

class Reescritura : public BaseDePrueba {};

TEST_F(Reescritura, ConsultasYSentenciasSobreLaBase) {
  abre(QStringLiteral("vistas.db"), false, false);
  ejecuta("CREATE TABLE V_TA_CAJAS (ID INT, NOMBRE VARCHAR(20) COLLATE TSQL)");
  ejecuta("CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS WHERE ID = 1");
  ejecuta("INSERT INTO V_TA_CAJAS VALUES (1, 'una'), (2, 'otra')");

  // A query of a user who is not an administrator reads the view, and the caller's text
  // says so.
  QString sql = "SELECT COUNT(*) FROM V_TA_CAJAS ";
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sql, rs);
  EXPECT_EQ(sql, "SELECT COUNT(*) FROM SS_V_TA_CAJAS ");
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);

  // An ordinary statement reaches the base table, without its marker.
  sql = "INSERT INTO @Admin_V_TA_CAJAS VALUES (3, 'x')";
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_EQ(sql, "INSERT INTO V_TA_CAJAS VALUES (3, 'x')");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_CAJAS").toInt(), 3);
  sql = "DELETE FROM V_TA_CAJAS WHERE ID = 3";
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_CAJAS").toInt(), 2);
  // The marker in other letters, at the very end of a longer text, is found all the same.
  sql = QStringLiteral("DELETE FROM V_TA_CAJAS WHERE ID = 3 AND NOMBRE <> '") +
        QString(5000, QLatin1Char('x')) + QStringLiteral("' OR ID IN (SELECT 3 FROM @aDMIN_");
  sql += QStringLiteral("V_TA_CAJAS)");
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_TRUE(sql.endsWith(QStringLiteral("FROM V_TA_CAJAS)")));
  // A value that mentions CREATE and DROP does not send an insert to a view.
  sql = "INSERT INTO V_TA_CAJAS VALUES (4, 'CREATE o DROP')";
  gDB().EjecutaConsultaSQL(sql);
  EXPECT_EQ(sql, "INSERT INTO V_TA_CAJAS VALUES (4, 'CREATE o DROP')");
  EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
}

TEST_F(Reescritura, UnaTruncacionSigueSiendoUnError) {
  abre(QStringLiteral("trunca.db"), true, false);
  ejecuta(
      "CREATE TABLE T (C VARCHAR(3) COLLATE TSQL CONSTRAINT trunc_C CHECK (length(rtrim(C, ' ')) "
      "<= 3))");
  gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES ('demasiado')"));
  ASSERT_GE(gDB().gCnn->Errors().Count(), 1);
  EXPECT_EQ(gDB().gCnn->Errors()(0).NativeError(), 8152);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST_F(Reescritura, LosErroresSeBuscanEnLaConexionPropia) {
  abre(QStringLiteral("principal.db"), true, false);
  DB_Dll& otra = gDBSecundaria();
  otra.gServidor = QStringLiteral("sqlite");
  otra.gDBName = creaBase(QStringLiteral("segunda.db"), false);
  otra.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(otra.gOpenFlag);
  otra.EjecutaConsultaSQL(QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)"));
  EXPECT_EQ(otra.gCnn->Errors().Count(), 1);
  EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
}

// --- Oracle ---

TEST(Oracle, Dialecto) {
  struct Caso {
    const char* sql;
    const char* oracle;
  };
  const Caso casos[] = {
      {"len", "LENGTH"},
      {"UPPER", "UPPER"},
      {"SELECT top 10 A FROM T WHERE X = 1 ORDER BY A",
       "SELECT  A FROM T WHERE X = 1    AND ROWNUM <= 10  ORDER BY A"},
      {"SELECT TOP 1 * FROM T", "SELECT  * FROM T  WHERE ROWNUM <= 1  "},
      {"SELECT [Nombre] FROM T WHERE X = 1", "SELECT \"Nombre\" FROM T WHERE X = 1"},
      // A literal becomes a date only where it meets one; a column's type is not known here,
      // so a literal compared with a column reaches Oracle as it was written.
      {"SELECT A FROM T WHERE F = '25/12/2024'", "SELECT A FROM T WHERE F = '25/12/2024'"},
      {"UPDATE T SET NOTA = '1/2' WHERE ID = 1", "UPDATE T SET NOTA = '1/2' WHERE ID = 1"},
      {"SELECT A FROM T WHERE SYSDATE > '25/12/2024' AND '01/12/2024' <= GETDATE()",
       "SELECT A FROM T WHERE SYSDATE > TO_DATE('25/12/2024','DD/MM/YYYY') AND "
       "TO_DATE('01/12/2024','DD/MM/YYYY') <= GETDATE()"},
      {"SELECT A FROM T WHERE GETDATE() BETWEEN '1/12/2024' AND '31/12/2024'",
       "SELECT A FROM T WHERE GETDATE() BETWEEN TO_DATE('01/12/2024','DD/MM/YYYY') AND "
       "TO_DATE('31/12/2024','DD/MM/YYYY')"},
      {"SELECT DATEADD(d, 1, '25/12/2024') FROM T",
       "SELECT DATEADD(d, 1, TO_DATE('25/12/2024','DD/MM/YYYY')) FROM T"},
      {"SELECT A FROM T WHERE N = '25/12/2024' OR M = 'O''Brien 1/2'",
       "SELECT A FROM T WHERE N = '25/12/2024' OR M = 'O''Brien 1/2'"},
      // TOP only as a word of its own.
      {"SELECT desktop, top 5 A FROM T", "SELECT desktop,  A FROM T  WHERE ROWNUM <= 5  "},
      {"SELECT stop_top FROM T WHERE A = 'top 1'", "SELECT stop_top FROM T WHERE A = 'top 1'"},
      {"SELECT A FROM T WHERE F = TO_DATE('25/12/2024','DD/MM/YYYY')",
       "SELECT A FROM T WHERE F = TO_DATE('25/12/2024','DD/MM/YYYY')"},
      {"SELECT A FROM T WHERE N = 'ABC'", "SELECT A FROM T WHERE N = 'ABC'"},
      {"SELECT '' AS V FROM T WHERE A = ''", "SELECT '' AS V FROM T WHERE A  IS NULL "},
      {"SELECT CONVERT(NVARCHAR, F, 103) FROM T", "SELECT TO_CHAR( F, 'DD/MM/YYYY') FROM T"},
      {"SELECT LEN (A), SUBSTRING(A,1,2), ISNULL(B,0), Charindex('x',A) FROM T",
       "SELECT LENGTH(A), SUBSTR(A,1,2), NVL(B,0), InStr('x',A) FROM T"},
      {"SELECT CONVERT(INT, A) FROM T with(nolock)", "SELECT TO_NUMBER( A) FROM T with(nolock)"},
  };
  vb::ScopedRegional regional(vb::Regional::spanish());
  DB_Dll db;
  db.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=a;Password=b;";
  for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.sql).toStdString(), c.oracle) << c.sql;
  db.gConnString = "PROVIDER=SQLOLEDB;Server=S;Database =D;";
  for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.sql).toStdString(), c.sql);
}

TEST_F(Reescritura, GuionOracleSentenciaPorSentencia) {
  // An embedded database whose connection text names Oracle runs the script runner.
  abre(QStringLiteral("oracle_prueba.db"), true, false);
  ejecuta("CREATE TABLE T (A INT PRIMARY KEY)");
  DB_Dll& db = gDB();
  ASSERT_TRUE(db.gCnn->ConnectionString().contains("oracle"));
  long filas = 5;
  enviados_.clear();
  db.EjecutaConsultaSQL(
      QStringLiteral("SET NOCOUNT ON\r\nBEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)"
                     "\rIF NOT EXISTS (SELECT 1) PRINT 'x'\r"
                     "COMMIT TRANSACTION"),
      &filas);
  EXPECT_EQ(db.gCnn->Errors().Count(), 0);
  EXPECT_EQ(filas, 6);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM T").toInt(), 1);

  // The save batch and its rollback sent apart.
  db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (2)\r"));
  EXPECT_EQ(db.gCnn->tranCount(), 1);
  db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
  EXPECT_EQ(db.gCnn->tranCount(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM T").toInt(), 1);
  // A text that holds only a SELECT runs nothing.
  enviados_.clear();
  db.EjecutaConsultaSQL(QStringLiteral("SELECT * FROM T"));
  EXPECT_TRUE(enviados_.isEmpty());
}

TEST_F(Reescritura, GuionOracleSeCortaSoloEnSusPalabras) {
  abre(QStringLiteral("oracle_cortes.db"), true, false);
  ejecuta("CREATE TABLE T (A INT, LAST_UPDATE VARCHAR(30) COLLATE TSQL)");
  DB_Dll& db = gDB();
  enviados_.clear();
  const QString guion = QStringLiteral(
      "INSERT INTO T (A, LAST_UPDATE ) VALUES (1, 'DELETE FROM T')\r"
      "UPDATE T SET LAST_UPDATE = 'x' /* DROP T */ WHERE A = 1\r");
  db.EjecutaConsultaSQL(guion);
  EXPECT_EQ(db.gCnn->Errors().Count(), 0);
  EXPECT_EQ(enviados_, QStringList({"INSERT INTO T (A, LAST_UPDATE ) VALUES (1, 'DELETE FROM T')",
                                    "UPDATE T SET LAST_UPDATE = 'x' /* DROP T */ WHERE A = 1"}));
  EXPECT_EQ(valor("SELECT LAST_UPDATE FROM T").toString(), "x");
}

// A statement that fails rolls back the transaction the same text began; the caller still
// reads the statement's error.
TEST_F(Reescritura, GuionOracleDeshaceLaTransaccionQueAbrio) {
  abre(QStringLiteral("oracle_fallo.db"), true, false);
  ejecuta("CREATE TABLE T (A INT PRIMARY KEY)");
  DB_Dll& db = gDB();
  db.EjecutaConsultaSQL(
      QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\rINSERT INTO T VALUES (1)\r"
                     "INSERT INTO T VALUES (2)\r"));
  ASSERT_GE(db.gCnn->Errors().Count(), 1);
  EXPECT_EQ(db.gCnn->Errors()(0).NativeError(), 2627);
  EXPECT_EQ(db.gCnn->tranCount(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM T").toInt(), 0);

  // A transaction begun by an earlier text is left to its caller.
  db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (5)\r"));
  db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (5)"));
  EXPECT_EQ(db.gCnn->tranCount(), 1);
  db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
  EXPECT_EQ(db.gCnn->tranCount(), 0);
}

}  // namespace
