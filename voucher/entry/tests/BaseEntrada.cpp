#include "voucher/entry/tests/BaseEntrada.h"

#include "schema/CreaBaseDatos.h"
#include "session/ModSesion.h"
#include "voucher/entry/CodigoBalanza.h"

void BaseEntrada::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  const QString ruta = dir_.filePath(QStringLiteral("demo.db"));
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(ruta, true, true, &error)) << error.toStdString();
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = ruta;
  db.gUsuario = db.gUserPassWord = QStringLiteral("u");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag);
  db.gEsAdmin = true;
  gUnidadMedidaKG = QStringLiteral("   2");
  gAsignaLoteAutomaticoIng = gAsignaLoteAutomaticoIngOP = false;
  gTipoEAN.clear();
  gDecimalesEAN.clear();
  grilla_.SetCols(120);
  grilla_.SetRows(2);
  grilla_.SetFixedRows(1);
}

void BaseEntrada::TearDown() {
  gTipoEAN.clear();
  gDecimalesEAN.clear();
  gAsignaLoteAutomaticoIng = gAsignaLoteAutomaticoIngOP = false;
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void BaseEntrada::ponCfg(const QString& clave, const QString& valor) {
  ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
  ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                         "('DATOS', '%1', '%2')")
              .arg(clave, valor));
}

void BaseEntrada::articulo(const QString& codigo, const QString& descripcion, const QString& unidad,
                           const QString& extra) {
  ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, "
                         "UD_STOCK) VALUES ('%1', '%2', '%3', '%3')")
              .arg(codigo, descripcion, unidad));
  if (!extra.isEmpty())
    ejecuta(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET %1 WHERE IDARTICULO = '%2'").arg(extra, codigo));
}
