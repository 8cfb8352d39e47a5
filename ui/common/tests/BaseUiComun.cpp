/*
 * Gives each test an open SQLite base on gDB() with a logged user, and clears that user and the
 * program folder variable afterwards. The engine factory is installed before the connection opens,
 * so the batches pass through MotorGrabador into lotes_.
 */
#include "ui/common/tests/BaseUiComun.h"

#include "data/GlobalesSesion.h"
#include "data/testing/MotorGrabador.h"
#include "platform/ado/ConnectionString.h"

void BaseUiComun::SetUp() {
  BaseDatosPrueba::SetUp();
  // The factory holds `this` and its engines write into lotes_, so they must not be used after the
  // fixture is gone. Other connection strings get no engine.
  ado::Connection::setEngineFactory([this](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorGrabador>(&lotes_);
    return nullptr;
  });
  gUsuarioLogeado = QStringLiteral("ANA");
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = creaBase(QStringLiteral("comun.db"), true);
  db.gUsuario = QStringLiteral("u");
  db.gUserPassWord = QStringLiteral("p");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag) << (db.gCnn && db.gCnn->Errors().Count()
                                    ? db.gCnn->Errors()(0).Description().toStdString()
                                    : std::string("sin conexion"));
  // Drops whatever opening the base sent, leaving each test its own batches.
  lotes_.clear();
}

void BaseUiComun::TearDown() {
  BaseDatosPrueba::TearDown();
  gUsuarioLogeado.clear();
  qunsetenv("ORVOLAN_DIR");
}
