/*
 * Runs SQLite connections on an engine that records each batch, and opens gDB on a new file. The
 * base SetUp comes first, and its TearDown later removes the factory installed here.
 */
#include "data/tests/BaseDePrueba.h"

#include "platform/ado/ConnectionString.h"

#include <QFile>

void BaseDePrueba::SetUp() {
  BaseDatosPrueba::SetUp();
  ado::Connection::setEngineFactory([this](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorGrabador>(&enviados_);
    return nullptr;
  });
  gConfidencialidad = false;
  gUsuarioLogeado.clear();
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
  // Opening can change gEsAdmin, so the wanted value is set afterwards.
  db.gEsAdmin = esAdmin;
  // Drops what opening sent, so the list starts with the test's own batches.
  enviados_.clear();
}

QString BaseDePrueba::leeArchivo(const QString& ruta) const {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}
