/*
 * Checks the databases that schema::CreaBaseDatos and schema::AplicaEsquema make: names, keys,
 * length limits, views, query plans, stock balances, replacement of files, permissions and demo
 * data. The fixture tests build a fresh database without demo data, named after the test, and
 * query it through one connection that also carries a tsql session. The other tests call the
 * creation functions themselves, since the arguments and the resulting file are what they examine.
 * Expected values are compared as text, so an integer, a real and a Null can be told apart.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include "platform/testing/TestSupport.h"
#include "platform/tsql/Session.h"
#include "schema/CreaBaseDatos.h"

namespace {

// Deletes what an earlier run left, so that creation starts with no file there. QFile::remove does
// not delete a folder, so a folder of that name survives from one run to the next.
QString archivoPrueba(const QString& nombre) {
  QDir dir(testing_support::outputDir(QStringLiteral("schema")));
  const QString path = dir.filePath(nombre + QStringLiteral(".db"));
  QFile::remove(path);
  return path;
}

// An open database with a tsql session on it, as the data layer has it.
class Base {
 public:
  // Opened without SQLITE_OPEN_CREATE: a missing file is a failure here, not a new empty database.
  // The check is EXPECT because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  explicit Base(const QString& path) {
    EXPECT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    session = new tsql::Session(db);
  }
  ~Base() {
    // The session goes first: it works on this connection and keeps prepared statements, and
    // sqlite3_close refuses with SQLITE_BUSY while a statement is still open.
    delete session;
    sqlite3_close(db);
  }
  // Runs plain SQLite text; returns the extended result code and keeps the message.
  int exec(const QString& sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    // The plain result would be SQLITE_CONSTRAINT for a repeated key and for a failed CHECK alike;
    // the extended code tells them apart. It is read before any other call on the connection can
    // replace it.
    if (rc == SQLITE_OK)
      rc = SQLITE_OK;
    else
      rc = sqlite3_extended_errcode(db);
    mensaje = QString::fromUtf8(msg ? msg : "");
    sqlite3_free(msg);
    return rc;
  }
  // First column of every row of a query, as text ("NULL" for Null).
  QStringList col(const QString& sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      // The pointer is good only until the next step or finalize, so the text is copied into a
      // QString at once. A null pointer stands for SQL Null.
      const unsigned char* t = sqlite3_column_text(st, 0);
      out << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("NULL"));
    }
    sqlite3_finalize(st);
    return out;
  }
  // First value of the first row. The marker for no rows differs from the "NULL" that col gives
  // for a Null, so a failed comparison shows which of the two happened.
  QString uno(const QString& sql) {
    const QStringList c = col(sql);
    return c.isEmpty() ? QStringLiteral("<sin filas>") : c.first();
  }
  sqlite3* db = nullptr;
  tsql::Session* session = nullptr;
  QString mensaje;
};

class EsquemaTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use base without
  // checking it. The file name comes from the running test, which keeps the fixture's tests off
  // each other's data.
  void SetUp() override {
    path = archivoPrueba(
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    QString error;
    ASSERT_TRUE(schema::CreaBaseDatos(path, false, false, &error)) << error.toStdString();
    base = std::make_unique<Base>(path);
  }
  QString path;
  std::unique_ptr<Base> base;
};

// Each line of nombres.txt that is neither blank nor a # comment holds a table followed by its
// columns. Missing names are collected and reported together, so one run shows the whole gap.
TEST_F(EsquemaTest, EveryTableAndColumnTheProgramNamesExists) {
  QFile f(testing_support::sourceDir() + QStringLiteral("/schema/tests/nombres.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList faltan;
  int tablas = 0;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString linea = in.readLine().trimmed();
    if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
    // names in brackets may hold blanks: [Numero Asiento]
    QStringList nombres;
    // Group 1 is a bracketed name without its brackets, group 2 a bare word. For example, "T
    // [Numero Asiento] X" gives T, Numero Asiento and X, where splitting at blanks would give four
    // pieces.
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]+)\\]|(\\S+)"));
    for (auto it = re.globalMatch(linea); it.hasNext();) {
      auto m = it.next();
      nombres << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    const QString tabla = nombres.takeFirst();
    ++tablas;
    QSet<QString> columnas;
    // table_xinfo also lists generated and hidden columns, which table_info leaves out. It returns
    // no rows for an unknown table, and that is how a missing table is noticed below. Both sides
    // are put in upper case because SQLite ignores case in column names.
    for (const QString& c :
         base->col(QStringLiteral("SELECT name FROM pragma_table_xinfo('%1')").arg(tabla)))
      columnas.insert(c.toUpper());
    if (columnas.isEmpty()) {
      faltan << tabla;
      continue;
    }
    for (const QString& c : nombres)
      if (!columnas.contains(c.toUpper())) faltan << tabla + QLatin1Char('.') + c;
  }
  // An empty list would leave faltan empty too and pass without having checked a single table.
  EXPECT_GT(tablas, 0);
  EXPECT_TRUE(faltan.isEmpty()) << faltan.join(QLatin1Char(' ')).toStdString();
}

// A setting is read by its key alone, as the program asks for it: through an index, not a
// walk of the table (the start reads a hundred of them).
TEST_F(EsquemaTest, ASettingIsReadByItsKeyWithoutWalkingTheTable) {
  ASSERT_EQ(base->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) "
                                      "VALUES ('DATOS', 'Uno', '1'), ('DATOS', 'Dos', '2')")),
            SQLITE_OK)
      << base->mensaje.toStdString();
  // The key is asked for as 'dos ' while 'Dos' is stored, so the lookup must ignore case and
  // trailing blanks and still use an index.
  const tsql::BatchOutcome r = base->session->run(
      QStringLiteral("SELECT VALOR, VALORAUX FROM ta_configuracion with(nolock) WHERE CLAVE = "
                     "'dos '"));
  ASSERT_FALSE(r.failure) << r.failure->message.toStdString();
  ASSERT_EQ(r.results.size(), 1u);
  ASSERT_EQ(r.results[0].rows.size(), 1u);
  EXPECT_EQ(r.results[0].rows[0][0].toString(), QStringLiteral("2"));
  int leidas = 0;
  // The session keeps its statement prepared after run, so its counters can still be read by
  // walking the connection's open statements. The INSERT above is not among them, since
  // sqlite3_exec finalizes what it prepares.
  for (sqlite3_stmt* st = sqlite3_next_stmt(base->db, nullptr); st;
       st = sqlite3_next_stmt(base->db, st))
    if (QString::fromUtf8(sqlite3_sql(st))
            .contains(QLatin1String("ta_configuracion"), Qt::CaseInsensitive)) {
      ++leidas;
      EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0) << sqlite3_sql(st);
    }
  // Exactly one statement must have been examined; with none found, the scan check above would
  // never have run.
  EXPECT_EQ(leidas, 1);
}

// A view names its tables and columns only when it is read: read every one of them.
TEST_F(EsquemaTest, EveryViewCanBeRead) {
  const QStringList vistas =
      base->col(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
  EXPECT_FALSE(vistas.isEmpty());
  for (const QString& v : vistas) {
    // Preparing resolves the names inside the view, and one step then runs it as far as a first
    // row or the end. Either result will do, as many views are empty here. st stays null when
    // preparing fails, and finalizing null does nothing.
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM [%1]").arg(v).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(base->db, sql.constData(), -1, &st, nullptr), SQLITE_OK)
        << v.toStdString() << ": " << sqlite3_errmsg(base->db);
    if (st) {
      EXPECT_NE(sqlite3_step(st), SQLITE_ERROR) << v.toStdString();
    }
    sqlite3_finalize(st);
  }
}

// A voucher's lines are read from the two tables by the voucher's key, in ID order (the stock
// rows' negative IDs first), each value as the table stores it; the view's rows are not copied
// into a work table first.
TEST_F(EsquemaTest, AVouchersLinesAreReadFromTheTablesByTheirKey) {
  const char* const lineas =
      "SELECT ID, IDARTICULO, typeof(ID_ORIGEN), ID_ORIGEN FROM V_MV_CPTEINSUMOS WHERE TC = 'AJ' "
      "AND IDCOMPROBANTE = 'X1' AND IDCOMPLEMENTO = 0 ORDER BY ID";
  QStringList plan;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(base->db, (QByteArray("EXPLAIN QUERY PLAN ") + lineas).constData(),
                               -1, &st, nullptr),
            SQLITE_OK);
  // Column 3 of EXPLAIN QUERY PLAN is the readable description of a step. The plan is taken while
  // the tables are still empty, so it rests on the schema and not on the amount of data.
  while (sqlite3_step(st) == SQLITE_ROW)
    plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  const std::string pasos = plan.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(plan.contains(QStringLiteral(
      "SEARCH V_MV_CPTEINSUMOS_BASE USING INDEX ix_V_MV_CPTEINSUMOS_BASE_Cpte (TC=? AND "
      "IDCOMPROBANTE=? AND IDCOMPLEMENTO=?)")))
      << pasos;
  // A CO-ROUTINE step would mean the view's rows are produced apart and filtered afterwards; a
  // SCAN would mean the table is walked in spite of its index.
  for (const QString& paso : plan)
    EXPECT_FALSE(paso.startsWith(QLatin1String("CO-ROUTINE")) ||
                 paso.startsWith(QLatin1String("SCAN V_MV_CPTEINSUMOS")))
        << pasos;

  // Rows of X2 and X9 must stay out of the result. The X1 rows give ID_ORIGEN an integer, a Null,
  // a real, a numeric text and a zero, so a conversion made by the view would show in typeof. The
  // text '12' is expected back as an integer because the column converts it when it is stored.
  ASSERT_EQ(base->exec(QStringLiteral(
                "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES ('AJ', 'Ajuste', "
                "'STOCK');"
                "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo) VALUES "
                "('AJ', 'X1', 1, 'S1'), ('AJ', 'X2', 1, 'S2');"
                "INSERT INTO V_MV_CPTEINSUMOS_BASE (TC, IDCOMPROBANTE, IDARTICULO, ID_ORIGEN) "
                "VALUES ('AJ', 'X1', 'L1', 7), ('AJ', 'X9', 'L2', 8), ('AJ', 'X1', 'L3', NULL), "
                "('AJ', 'X1', 'L4', 2.5), ('AJ', 'X1', 'L5', '12'), ('AJ', 'X1', 'L6', 0);")),
            SQLITE_OK)
      << base->mensaje.toStdString();
  // Joins the lines into one string to compare values and order at once. COALESCE is needed
  // because || with a Null gives Null and group_concat skips Nulls, so the L3 line would vanish
  // from the result.
  const QString filas = QStringLiteral(
      "SELECT group_concat(f, ' | ') FROM (SELECT ID || ',' || "
      "IDARTICULO || ',' || typeof(ID_ORIGEN) || ',' || "
      "COALESCE(ID_ORIGEN, '-') AS f FROM (%1))");
  // A stock row's ID in the view is its table id less 1000000000000: id 1 becomes -999999999999
  // and sorts before the other lines. The expected text is computed from the stored id, not from
  // an assumed one.
  const QString stock = base->uno(
      QStringLiteral("SELECT (id - 1000000000000) || ',S1,integer,0' FROM ZX_ALMACEN WHERE "
                     "IdComprobante = 'X1'"));
  EXPECT_EQ(base->uno(filas.arg(QString::fromLatin1(lineas))).toStdString(),
            (stock + QStringLiteral(" | 1,L1,integer,7 | 3,L3,null,- | 4,L4,real,2.5 | "
                                    "5,L5,integer,12 | 6,L6,integer,0"))
                .toStdString());
}

TEST_F(EsquemaTest, KeysAndLengthsFailAsOnTheServer) {
  struct Caso {
    const char* sql;
    int codigo;  // SQLite's extended code; the data layer turns it into 2627 / 8152
    const char* enMensaje;
  };
  // The row the first cases collide with. Its code has two leading blanks, four characters in all.
  ASSERT_EQ(base->exec("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) "
                       "VALUES ('  RM','0001','00000123','X')"),
            SQLITE_OK);
  // The order matters, because accepted rows stay for the cases after them: the first
  // DEPOSITODEFAULT is what makes the second one a repeated key. The same key under the group
  // BaseDeDatos is accepted, so the group is part of the key. In the length cases a TC of five
  // characters, an IdArticulo of 26 and an IdComprobante of 14 are refused by named CHECK
  // constraints.
  const Caso casos[] = {
      // the same number again, also typed with trailing blanks or another case
      {"INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  "
       "RM','0001','00000123','X')",
       SQLITE_CONSTRAINT_PRIMARYKEY, "V_MV_CTROL_CPTE"},
      {"INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  rm "
       "','0001','00000123','x')",
       SQLITE_CONSTRAINT_PRIMARYKEY, "V_MV_CTROL_CPTE"},
      // leading blanks are part of a code: another voucher type
      {"INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('RM','0001','00000123','X')",
       SQLITE_OK, ""},
      {"INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('   "
       "RM','0001','00000124','X')",
       SQLITE_CONSTRAINT_CHECK, "trunc_TC"},
      {"INSERT INTO ZX_ALMACEN (TC,IdComprobante,Secuencia,IdArticulo) "
       "VALUES ('AJP','0001000000011',1,'12345678901234567890123456')",
       SQLITE_CONSTRAINT_CHECK, "trunc_IdArticulo"},
      {"INSERT INTO ZX_ALMACEN (TC,IdComprobante,Secuencia) VALUES ('AJP','00010000000111',1)",
       SQLITE_CONSTRAINT_CHECK, "trunc_IdComprobante"},
      {"INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('DATOS','DEPOSITODEFAULT','1')",
       SQLITE_OK, ""},
      {"INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('datos','DepositoDefault ','2')",
       SQLITE_CONSTRAINT_PRIMARYKEY, "TA_CONFIGURACION"},
      {"INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES "
       "('BaseDeDatos','DepositoDefault','3')",
       SQLITE_OK, ""},
      // form memory keeps one row per value: a control array repeats its names
      {"INSERT INTO TA_CONFIG_FORM "
       "(FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
       "VALUES ('FrmZxAlmacen','ANA','TextBox','txtFields','Text','IdDeposito','1'),"
       "('FrmZxAlmacen','ANA','TextBox','txtFields','Text','IdDeposito','2')",
       SQLITE_OK, ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(base->exec(QString::fromUtf8(c.sql)), c.codigo) << c.sql;
    EXPECT_TRUE(base->mensaje.contains(QString::fromUtf8(c.enMensaje)))
        << base->mensaje.toStdString();
  }
  // a key typed in another case finds the setting
  EXPECT_EQ(base->uno("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'depositodefault' AND "
                      "GRUPO = 'DATOS'"),
            "1");
  // Trailing blanks are ignored and leading ones are not: of the stored '  RM' and 'RM' only the
  // first matches.
  EXPECT_EQ(base->uno("SELECT count(*) FROM V_MV_CTROL_CPTE WHERE TC = '  RM  '"), "1");
}

TEST_F(EsquemaTest, BalancesFollowTheStockRowsThatAreNotAnnulled) {
  // Lot L1 in warehouse 1 receives 30 and gives out 8. Lot L2 receives 20 in a row whose Anulado
  // is Null, which must count as not annulled, and its issue of 20 is annulled and must not count.
  // Unit 2 is worth 10 of unit 1.
  ASSERT_EQ(base->exec(R"(
    INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, USALOTE)
      VALUES ('                      101', 'Tornillo', '   1', 1);
    INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente)
      VALUES ('                      101', '   2', '   1', 10);
    INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, Cantidad, CantidadUD, Anulado)
      VALUES ('  IR', '0001000000011', 1, '   1', '                      101', 'L1', 30, 30, 0),
             ('  IR', '0001000000011', 2, '   1', '                      101', 'L2', 20, 20, NULL),
             ('  IR', '0001000000011', 3, '   2', '                      101', 'L1', 5, 5, 0),
             ('  RM', '0001000000012', 1, '   1', '                      101', 'L1', -8, -8, 0),
             ('  RM', '0001000000013', 1, '   1', '                      101', 'L2', -20, -20, 1);
  )"),
            SQLITE_OK)
      << base->mensaje.toStdString();
  // Warehouse 1 holds 30 - 8 = 22 of L1 and 20 of L2, so 42 in unit 1 and 42 / 10 = 4.2 in unit 2.
  // With the 5 in warehouse 2 the article comes to 47, and the views must agree on it. The lot
  // typed as 'l2 ' must still find L2.
  struct Caso {
    const char* consulta;
    const char* esperado;
  } casos[] = {
      {"SELECT CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdDeposito='   1' AND NroLote='L1'", "22"},
      {"SELECT CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdDeposito='   1' AND NroLote='l2 '", "20"},
      {"SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO='                      101'",
       "47"},
      {"SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDDEPOSITO='   2'", "5"},
      {"SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDDEPOSITO='   1' AND EQUIVALENCIA='   1'",
       "42"},
      {"SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDDEPOSITO='   1' AND EQUIVALENCIA='   2'",
       "4.2"},
      {"SELECT Stock FROM STK_MA_ARTICULOS WHERE Deposito='   2'", "5"},
      {"SELECT SUM(Stock) FROM STK_MA_ARTICULOS WHERE IDARTICULO='                      101'",
       "47"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(base->uno(QString::fromUtf8(c.consulta)), c.esperado) << c.consulta;
}

TEST(CreaBaseDatos, NeverReplacesAnExistingDatabaseUnlessAskedAndThenOnlyWhole) {
  const QString path = archivoPrueba(QStringLiteral("Reemplazo"));
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(path, false, false, &error)) << error.toStdString();
  {
    // The block closes the connection before the next call, so the file is not held open while it
    // is being replaced.
    Base b(path);
    // A marker row: whether it is still there later tells if the old file was kept or a new one
    // took its place.
    ASSERT_EQ(
        b.exec("INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('DATOS','MARCA','1')"),
        SQLITE_OK);
  }
  // run twice: the row stays
  ASSERT_TRUE(schema::CreaBaseDatos(path, false, false, &error)) << error.toStdString();
  {
    Base b(path);
    EXPECT_EQ(b.uno("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE='MARCA'"), "1");
  }
  ASSERT_TRUE(schema::CreaBaseDatos(path, false, true, &error)) << error.toStdString();
  {
    Base b(path);
    EXPECT_EQ(b.uno("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE='MARCA'"), "0");
  }
  // no temporary file is left beside it
  const QStringList resto = QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + "*"});
  EXPECT_EQ(resto, QStringList{QFileInfo(path).fileName()});

  // a folder in the way is refused and stays as it was
  const QString carpeta = archivoPrueba(QStringLiteral("Carpeta"));
  QDir().mkpath(carpeta);
  // Refused even though overwriting is allowed: that permission covers a database file, not a
  // folder. The empty path below must fail too.
  EXPECT_FALSE(schema::CreaBaseDatos(carpeta, false, true, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(carpeta).isDir());
  EXPECT_FALSE(schema::CreaBaseDatos(QString(), false, false, &error));
}

TEST(CreaBaseDatos, TheSameSchemaRunsOnAnOpenInMemoryConnection) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  QString error;
  // Runs on a bare connection, before any tsql session has been put on it, and loads the demo
  // company as well.
  EXPECT_TRUE(schema::AplicaEsquema(db, true, &error)) << error.toStdString();
  {
    // The session lives in its own block so that it is gone before the schema is applied again and
    // the connection closed.
    tsql::Session session(db);
    auto out = session.run(QStringLiteral("SELECT count(*) FROM V_MA_ARTICULOS with(nolock)"));
    ASSERT_FALSE(out.failure);
    // The demo company has eight articles.
    EXPECT_EQ(out.results.at(0).rows.at(0).at(0).toInt(), 8);
  }
  // a second run on the same connection fails cleanly: every object exists already
  EXPECT_FALSE(schema::AplicaEsquema(db, false, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
  sqlite3_close(db);
}

TEST(CreaBaseDatos, DemoPasswordsAreStoredEncipheredWhenACipherIsGiven) {
  const QString path = archivoPrueba(QStringLiteral("Claves"));
  QString error;
  const schema::CifradorClaves cifra = [](const QString& clave) {
    QString r(clave);
    std::reverse(r.begin(), r.end());
    return QStringLiteral("cif:") + r;
  };
  ASSERT_TRUE(schema::CreaBaseDatos(path, true, false, &error, cifra)) << error.toStdString();
  Base b(path);
  EXPECT_EQ(b.col("SELECT NOMBRE || '=' || Password FROM TA_USUARIOS ORDER BY NOMBRE"),
            (QStringList{"ADMIN=cif:nimda", "DEPOSITO=cif:otisoped"}));
}

// The file holds the users' passwords: only its owner reads it, the temporary file too before
// it takes its place, whether built from the DDL or copied, new or replacing another.
TEST(CreaBaseDatos, TheDatabaseAndItsTemporaryFileAreTheOwnersOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder does not exist yet, so creating it is part of the call, and its permissions are
  // checked at the end.
  const QString carpeta = dir.filePath(QStringLiteral("datos"));
  const QString path = carpeta + QStringLiteral("/demo.db");
  const auto soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // Qt reports the current user's rights in the User flags besides the Owner ones. Those are
  // masked out, so that what remains can be compared exactly with owner, group and others.
  const auto permisos = [](const QString& f) {
    return QFileInfo(f).permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  };
  int temporales = 0;
  // The cipher is called while the demo passwords are being written, which is the moment the
  // temporary file exists. It serves as a hook to look at that file's permissions and returns the
  // password unchanged.
  const schema::CifradorClaves cifra = [&](const QString& clave) {
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("demo.db.nueva-*")})) {
      ++temporales;
      EXPECT_EQ(permisos(f.filePath()), soloDueno) << f.filePath().toStdString();
    }
    return clave;
  };
  // The first pass creates the file, the second replaces the one just made.
  for (bool sobrescribir : {false, true}) {
    QString error;
    ASSERT_TRUE(schema::CreaBaseDatos(path, true, sobrescribir, &error, cifra))
        << error.toStdString();
    EXPECT_EQ(permisos(path), soloDueno) << "sobrescribir " << sobrescribir;
  }
  // Without this the permission check inside the cipher could pass by never finding a temporary
  // file.
  EXPECT_GT(temporales, 0);
  // A folder needs the execute right to be entered, so its owner has that one besides read and
  // write.
  EXPECT_EQ(permisos(carpeta), soloDueno | QFileDevice::ExeOwner);
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("demo.db")});
}

TEST(CreaBaseDatos, DemoCompanyOpensInThePlainSqliteTool) {
  const QString path = archivoPrueba(QStringLiteral("Demo"));
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(path, true, false, &error)) << error.toStdString();
  {
    Base b(path);
    // The codes keep their leading blanks, as in '   1', because those are part of the key; case
    // is not, so 'ajp' finds its voucher type. The screws' stock is expected as 20.0 boxes, that
    // is 2000 units at 100 to the box.
    struct Caso {
      const char* consulta;
      const char* esperado;
    } casos[] = {
        {"SELECT count(*) FROM V_TA_DEPOSITO", "3"},
        {"SELECT count(DISTINCT idDeposito) FROM MA_POSICIONES", "1"},
        {"SELECT count(*) FROM TA_USUARIOS WHERE Administrador = 1", "1"},
        {"SELECT count(*) FROM TA_USUARIOS WHERE Administrador = 0", "1"},
        {"SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'DepositoDefault'", "   1"},
        // stock of the serial-numbered drill: three series in the central warehouse
        {"SELECT count(*) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = '                      102' "
         "AND NroSerie IS NOT NULL",
         "3"},
        // a box of screws is 100 units
        {"SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = '                      101' "
         "AND IDDEPOSITO = '   1' AND EQUIVALENCIA = '   3'",
         "20.0"},
        // the number of the opening voucher is registered and its book has moved on
        {"SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'ajp'", "2"},
        {"SELECT count(*) FROM V_MA_INSUMOS WHERE IDARTICULO = '                      107'", "2"},
        // families in three levels of two digits
        {"SELECT count(*) FROM V_TA_FAMILIAS WHERE length(IDFAMILIA) = 6", "4"},
    };
    for (const Caso& c : casos)
      EXPECT_EQ(b.uno(QString::fromUtf8(c.consulta)), c.esperado) << c.consulta;
  }
  // The plain tool does not know the collation TSQL: counting and plain selects still work.
  const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  // Skipping ends the test here, after the checks above have already run.
  if (sqlite.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
  // These queries compare no text, so they never need the collation.
  for (const char* consulta :
       {"SELECT count(*) FROM V_MA_ARTICULOS", "SELECT count(*) FROM ZX_ALMACEN"}) {
    QProcess p;
    p.start(sqlite, {path, QString::fromUtf8(consulta)});
    // Waits up to 20 seconds; a program that could not be started gives false here as well.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // toInt gives 0 for empty or non-numeric output, so only a real count above zero passes.
    EXPECT_GT(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt(), 0) << consulta;
  }
}

}  // namespace
