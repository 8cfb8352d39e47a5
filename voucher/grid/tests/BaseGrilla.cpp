#include "voucher/grid/tests/BaseGrilla.h"

#include "data/DB_Dll.h"
#include "schema/CreaBaseDatos.h"
#include "session/ModSesion.h"

void BaseGrilla::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  const QString ruta = dir_.filePath(QStringLiteral("grilla.db"));
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(ruta, false, true, &error)) << error.toStdString();
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = ruta;
  db.gUsuario = db.gUserPassWord = QStringLiteral("u");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag);
  db.gEsAdmin = true;
}

void BaseGrilla::TearDown() {
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void BaseGrilla::ponCfg(const QString& clave, const QString& valor) {
  ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE GRUPO = 'DATOS' AND CLAVE = '") +
          clave + QStringLiteral("'"));
  ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '") +
          clave + QStringLiteral("', '") + valor + QStringLiteral("')"));
}

void BaseGrilla::ponTipo(const QString& codigo, const QString& sistema) {
  ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES ('") +
          codigo + QStringLiteral("', 'Tipo', ") +
          (sistema.isNull() ? QStringLiteral("NULL")
                            : QLatin1Char('\'') + sistema + QLatin1Char('\'')) +
          QStringLiteral(")"));
}

void BaseGrilla::ponStock(const QString& articulo, const QString& deposito, const QString& lote,
                          const QString& serie, const QString& cantidad) {
  ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, "
                         "IdDeposito, NroLote, NroSerie, Cantidad, CantidadUD) VALUES ('  IR', "
                         "'000100000001A', %1, '%2', '%3', '%4', '%5', %6, %6)")
              .arg(++secuencia_)
              .arg(articulo, deposito, lote, serie, cantidad));
}
