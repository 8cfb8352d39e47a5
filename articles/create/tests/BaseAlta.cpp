/*
 * Gives each test an opened database file and the session globals, then helps it fill the article
 * table and open further connections. SetUp stores the file's path in ruta_, which otraConexion
 * needs, so it must run first.
 */
#include "articles/create/tests/BaseAlta.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "session/ModSesion.h"

void BaseAlta::SetUp() {
  BaseDatosPrueba::SetUp();
  ruta_ = abreBaseDemo(QStringLiteral("alta.db"), false);
  gCantidadDecimales = QStringLiteral("2");
  gUsuarioLogeado = QStringLiteral("ADMIN");
}

void BaseAlta::TearDown() {
  gUsuarioLogeado.clear();
  BaseDatosPrueba::TearDown();
}

// An empty barcode goes in as SQL NULL, not as an empty string.
void BaseAlta::articulo(const QString& codigo, const QString& descripcion, const QString& barra) {
  ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA, "
                         "IdUnidad) VALUES ('%1', '%2', %3, '  UN')")
              .arg(codigo, descripcion,
                   barra.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + barra + '\''));
}

ado::ConnectionPtr BaseAlta::otraConexion(int timeout) const {
  // A failed open is a non-fatal test failure: the connection is still returned.
  auto c = std::make_shared<ado::Connection>();
  EXPECT_TRUE(c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + ruta_ + u';'))
      << c->lastError().Description().toStdString();
  c->setCommandTimeout(timeout);
  return c;
}
