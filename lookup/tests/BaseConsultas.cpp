/*
 * Gives each lookup test a new demo database, a known operator and an engine whose mask path lies
 * in the temporary folder, and undoes this afterwards. The second fixture also puts a
 * PresentadorPrueba in place of the engine's dialogs.
 */
#include "lookup/tests/BaseConsultas.h"

#include <QDir>

#include "data/GlobalesSesion.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/tests/PresentadorPrueba.h"
#include "schema/CreaBaseDatos.h"

void BaseConsultas::SetUp() {
  BaseDatosPrueba::SetUp();
  gUsuarioLogeado = QStringLiteral("ANA");
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = dir_.filePath(QStringLiteral("demo.db"));
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(db.gDBName, true, true, &error)) << error.toStdString();
  db.gUsuario = QStringLiteral("u");
  db.gUserPassWord = QStringLiteral("p");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag);
  // Comes before Global, so the settings below do not land on an engine that still holds the state
  // of an earlier test.
  Lib_ClsCons3::Libera();
  Lib_ClsCons3& c = Lib_ClsCons3::Global();
  c.gRutaMascaraConsultas = rutaMascaras();
  c.gUsarMascarasConsultas = true;
}

void BaseConsultas::TearDown() {
  Lib_ClsCons3::Libera();
  BaseDatosPrueba::TearDown();
  gUsuarioLogeado.clear();
  qunsetenv("ORVOLAN_DIR");
}

QString BaseConsultas::rutaMascaras() const {
  return QDir(dir_.path()).filePath(QStringLiteral("consultas.qdx"));
}

void BaseConsultasSinVentanas::SetUp() {
  BaseConsultas::SetUp();
  p_ = std::make_shared<PresentadorPrueba>();
  Lib_ClsCons3::setPresentador(p_);
}

void BaseConsultasSinVentanas::TearDown() {
  // Taken off first, so no later test meets this presenter.
  Lib_ClsCons3::setPresentador(nullptr);
  BaseConsultas::TearDown();
}
