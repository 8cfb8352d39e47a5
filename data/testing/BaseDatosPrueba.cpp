/*
 * Gives each test its own temporary folder, scripted dialogs and data services, and takes them
 * down afterwards. A test creates a SQLite file, with the suite's tables or blank, and opens the
 * shared gDB on it; ejecuta, valor and fijaCfg then work on that connection and need it open.
 * EjecutaEnArchivo uses a handle of its own and does not need gDB.
 */
#include "data/testing/BaseDatosPrueba.h"

#include <QFile>

#include <sqlite3.h>

#if ORV_DATA_TESTING_HAS_SCHEMA
#include "schema/CreaBaseDatos.h"
#endif

void BaseDatosPrueba::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  qputenv("TEMP", dir_.path().toUtf8());
  qputenv("XDG_STATE_HOME", dir_.path().toUtf8());  // the auto-saved entries, one folder a test
  if (clave_) qputenv("ORVOLAN_CLAVE_CIFRADO", clave_);
  cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
  servicios_ = std::make_shared<ServiciosDatosPrueba>();
  InstalaServiciosDatos(servicios_);
}

void BaseDatosPrueba::TearDown() {
  LiberaInstanciasDB();
  // A derived fixture may have installed a factory that captures its own pointer, as BaseDePrueba
  // does; left in place, it would outlive that fixture.
  ado::Connection::setEngineFactory({});
  InstalaServiciosDatos(nullptr);
  servicios_.reset();
  cajas_.reset();
}

QString BaseDatosPrueba::creaBase(const QString& nombre, bool conEsquema) {
  const QString ruta = dir_.filePath(nombre);
#if ORV_DATA_TESTING_HAS_SCHEMA
  if (conEsquema) {
    QString error;
    EXPECT_TRUE(schema::CreaBaseDatos(ruta, false, true, &error)) << error.toStdString();
    return ruta;
  }
#else
  (void)conEsquema;
#endif
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
  // SQLite writes nothing to a new database before the first change; setting user_version makes it
  // a real file without adding a table.
  sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ruta;
}

QString BaseDatosPrueba::abreBaseDemo(const QString& nombre, bool conDemo) {
  const QString ruta = dir_.filePath(nombre);
#if ORV_DATA_TESTING_HAS_SCHEMA
  QString error;
  EXPECT_TRUE(schema::CreaBaseDatos(ruta, conDemo, true, &error)) << error.toStdString();
#else
  // A non-fatal failure: the test is marked as failed but still goes on to open the file.
  ADD_FAILURE() << "the demo database needs schema/";
#endif
  AbreBaseEmbebida(ruta);
  return ruta;
}

void AbreBaseEmbebida(const QString& ruta) {
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = ruta;
  db.gUsuario = db.gUserPassWord = QStringLiteral("u");
  db.OpenServerADODB(false, 3, QString(), false, false);
  EXPECT_TRUE(db.gOpenFlag);
  // Set after opening, because OpenServerADODB can change the flag itself.
  db.gEsAdmin = true;
}

void BaseDatosPrueba::fijaCfg(const QString& clave, const QString& valor) {
  // Quotes are doubled for the SQL literal: a'b becomes a''b.
  const QString c = QString(clave).replace(QLatin1Char('\''), QLatin1String("''"));
  ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(c));
  // Both values go in one arg() call, which replaces in a single pass, so a "%2" inside clave is
  // not taken for a placeholder.
  ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                         "'%1', '%2')")
              .arg(c, QString(valor).replace(QLatin1Char('\''), QLatin1String("''"))));
}

void BaseDatosPrueba::ejecuta(const QString& sql) {
  gDB().gCnn->Execute(sql);
  // ASSERT leaves only this helper; the test body that called it carries on.
  ASSERT_EQ(gDB().gCnn->Errors().Count(), 0)
      << sql.toStdString() << ": " << gDB().gCnn->Errors()(0).Description().toStdString();
}

QVariant BaseDatosPrueba::valor(const QString& sql) {
  ado::Recordset rs;
  if (!rs.Open(sql, gDB().gCnn)) {
    ADD_FAILURE() << sql.toStdString() << ": "
                  << gDB().gCnn->Errors()(0).Description().toStdString();
    return QVariant();
  }
  // No rows gives an invalid QVariant without failing the test.
  return rs.EOF() ? QVariant() : rs.Fields(0).Value();
}

void EjecutaEnArchivo(const QString& ruta, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
  char* error = nullptr;
  // EXPECT rather than ASSERT, so that a failing statement still reaches the two calls that free
  // the message and the handle.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}
