// During an import a setting is read once; a change the program writes is seen at once, one
// another station writes by the next import.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/tsql/Collation.h"
#include "session/ModConfiguracion.h"
#include "voucher/window/MemoriaImportacion.h"

#include <sqlite3.h>

#include <QFile>

namespace {

// Another station: a connection of its own on the file.
void OtraEstacion(const QString& ruta, const char* valor) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
  tsql::registerCollation(db);
  const QByteArray sql = QByteArray("UPDATE TA_CONFIGURACION SET VALOR = '") + valor +
                         "' WHERE CLAVE = 'PruebaImportacion'";
  EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class MemoriaImportacionTest : public BaseDatosPrueba {};

TEST_F(MemoriaImportacionTest, ASettingIsReadOnceUntilTheProgramWritesOne) {
  const QString ruta = abreBaseDemo();
  fijaCfg(QStringLiteral("PruebaImportacion"), QStringLiteral("A"));
  {
    const vwin::MemoriaImportacion memoria;
    EXPECT_EQ(Cfg(QStringLiteral("PruebaImportacion")), QStringLiteral("A"));
    OtraEstacion(ruta, "B");
    EXPECT_EQ(Cfg(QStringLiteral("PruebaImportacion")), QStringLiteral("A"));
    GrabaDfg(QStringLiteral("OtraClave"), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral("PruebaImportacion")), QStringLiteral("B"));
  }
  OtraEstacion(ruta, "C");
  EXPECT_EQ(Cfg(QStringLiteral("PruebaImportacion")), QStringLiteral("C"));
}

}  // namespace
