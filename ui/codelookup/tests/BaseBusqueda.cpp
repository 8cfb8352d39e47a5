/*
 * Prepares a database file for each test and opens cnn_ on it; the helpers sql and filas work on
 * that connection, and nuevaConexion opens further ones on the same file. cadena_ has to be set
 * before any connection is opened.
 */
#include "ui/codelookup/tests/BaseBusqueda.h"

#include "data/GlobalesSesion.h"

void BaseBusqueda::SetUp() {
  BaseDatosPrueba::SetUp();
  const QString ruta = creaBase(QStringLiteral("busqueda.db"), true);
  cadena_ = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + ruta + u';';
  cnn_ = nuevaConexion();
  gUsuarioLogeado = QStringLiteral("ADMIN");
}

void BaseBusqueda::TearDown() {
  // Drops the fixture's connection before the base class cleans up.
  cnn_.reset();
  gUsuarioLogeado.clear();
  BaseDatosPrueba::TearDown();
}

ado::ConnectionPtr BaseBusqueda::nuevaConexion() const {
  auto c = std::make_shared<ado::Connection>();
  EXPECT_TRUE(c->Open(cadena_)) << c->lastError().Description().toStdString();
  return c;
}

void BaseBusqueda::sql(const QString& texto) {
  cnn_->Execute(texto);
  ASSERT_EQ(cnn_->Errors().Count(), 0)
      << texto.toStdString() << ": " << cnn_->Errors()(0).Description().toStdString();
}

QString BaseBusqueda::filas(const QString& consulta) {
  ado::Recordset rs;
  if (!rs.Open(consulta, cnn_)) {
    // ASSERT_ macros need a void function, so here the failure is recorded and an empty text
    // returned.
    ADD_FAILURE() << consulta.toStdString();
    return QString();
  }
  QStringList out;
  for (; !rs.EOF(); rs.MoveNext()) {
    QStringList fila;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const QVariant v = rs.Fields(i).Value();
      fila << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    out << fila.join(u'|');
  }
  return out.join(u';');
}
