#include "data/tests/BaseDePrueba.h"

#include "data/Dll_Utiles.h"
#include "platform/ado/ConnectionString.h"

#include <QFile>

#include <sqlite3.h>

#if ORV_DATA_HAS_SCHEMA
#include "schema/CreaBaseDatos.h"
#endif

void BaseDePrueba::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  qputenv("TEMP", dir_.path().toUtf8());
  qputenv("ORVOLAN_CLAVE_CIFRADO", "clave de prueba");
  cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
  DB_Dll::setFinalizaPrograma([] { throw FinDePrograma(); });
  DB_Dll::setPausaReconexion(5);
  ado::Connection::setEngineFactory([this](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorGrabador>(&enviados_);
    return nullptr;
  });
  gConfidencialidad = false;
  gUsuarioLogeado.clear();
}

void BaseDePrueba::TearDown() {
  LiberaInstanciasDB();
  ado::Connection::setEngineFactory({});
  DB_Dll::setFinalizaPrograma({});
  DB_Dll::setPideDatosConexion({});
  cajas_.reset();
}

QString BaseDePrueba::creaBase(const QString& nombre, bool conEsquema) {
  const QString ruta = dir_.filePath(nombre);
#if ORV_DATA_HAS_SCHEMA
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
  sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ruta;
}

void BaseDePrueba::abre(const QString& nombre, bool esAdmin, bool conEsquema) {
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = creaBase(nombre, conEsquema);
  db.gUsuario = QStringLiteral("u");
  db.gUserPassWord = QStringLiteral("p");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag);
  ASSERT_EQ(db.gCnn->State(), ado::adStateOpen);
  db.gEsAdmin = esAdmin;
  enviados_.clear();
}

void BaseDePrueba::ejecuta(const QString& sql) {
  gDB().gCnn->Execute(sql);
  ASSERT_EQ(gDB().gCnn->Errors().Count(), 0)
      << sql.toStdString() << ": " << gDB().gCnn->Errors()(0).Description().toStdString();
}

QVariant BaseDePrueba::valor(const QString& sql) {
  ado::Recordset rs;
  if (!rs.Open(sql, gDB().gCnn)) {
    ADD_FAILURE() << sql.toStdString() << ": "
                  << gDB().gCnn->Errors()(0).Description().toStdString();
    return QVariant();
  }
  return rs.EOF() ? QVariant() : rs.Fields(0).Value();
}

QString BaseDePrueba::leeArchivo(const QString& ruta) const {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}
