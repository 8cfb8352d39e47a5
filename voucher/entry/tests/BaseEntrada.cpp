/*
 * Gives line-entry tests an open demo database, known session globals and a small grid, and clears
 * the globals again before the base class tears down.
 */
#include "voucher/entry/tests/BaseEntrada.h"

#include "session/ModSesion.h"
#include "voucher/entry/CodigoBalanza.h"

void BaseEntrada::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  abreBaseDemo();
  ASSERT_TRUE(gDB().gOpenFlag);
  gUnidadMedidaKG = QStringLiteral("   2");
  gAsignaLoteAutomaticoIng = gAsignaLoteAutomaticoIngOP = false;
  gTipoEAN.clear();
  gDecimalesEAN.clear();
  grilla_.SetCols(120);
  grilla_.SetRows(2);
  // Row 0 is the heading, which leaves row 1 as the single line to fill.
  grilla_.SetFixedRows(1);
}

void BaseEntrada::TearDown() {
  gTipoEAN.clear();
  gDecimalesEAN.clear();
  gAsignaLoteAutomaticoIng = gAsignaLoteAutomaticoIngOP = false;
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void BaseEntrada::articulo(const QString& codigo, const QString& descripcion, const QString& unidad,
                           const QString& extra) {
  // The unit serves as both base and stock unit; extra, a raw SET list, can change that
  // afterwards.
  ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, "
                         "UD_STOCK) VALUES ('%1', '%2', '%3', '%3')")
              .arg(codigo, descripcion, unidad));
  if (!extra.isEmpty())
    ejecuta(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET %1 WHERE IDARTICULO = '%2'").arg(extra, codigo));
}
