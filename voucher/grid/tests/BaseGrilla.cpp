/*
 * Test fixture that opens a demo database with fresh session globals for each test and inserts
 * voucher types and stock rows. The globals are reset before the database opens and again before
 * the base class tears down.
 */
#include "voucher/grid/tests/BaseGrilla.h"

#include "data/DB_Dll.h"
#include "session/ModSesion.h"

void BaseGrilla::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  abreBaseDemo(QStringLiteral("grilla.db"), false);
  ASSERT_TRUE(gDB().gOpenFlag);
}

void BaseGrilla::TearDown() {
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

// A null sistema is stored as SQL NULL, while an empty one is stored as an empty text.
void BaseGrilla::ponTipo(const QString& codigo, const QString& sistema) {
  ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES ('") +
          codigo + QStringLiteral("', 'Tipo', ") +
          (sistema.isNull() ? QStringLiteral("NULL")
                            : QLatin1Char('\'') + sistema + QLatin1Char('\'')) +
          QStringLiteral(")"));
}

// Each call takes the next Secuencia, and cantidad fills both quantity columns unquoted, so it
// must read as an SQL number.
void BaseGrilla::ponStock(const QString& articulo, const QString& deposito, const QString& lote,
                          const QString& serie, const QString& cantidad) {
  ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, "
                         "IdDeposito, NroLote, NroSerie, Cantidad, CantidadUD) VALUES ('  IR', "
                         "'000100000001A', %1, '%2', '%3', '%4', '%5', %6, %6)")
              .arg(++secuencia_)
              .arg(articulo, deposito, lote, serie, cantidad));
}
