/*
 * Fills a demo database with positions and stock rows, and sets the form's input data, for tests
 * of stock by position and lot. SetUp opens the database that the insert helpers write to, prepara
 * sets what is asked for, and cantidades reads the outcome from the grid.
 */
#include "voucher/extras/tests/PruebaPosiciones.h"

#include "data/DB_Dll.h"

#include <QStringList>

void PruebaPosiciones::SetUp() {
  BaseDatosPrueba::SetUp();
  abreBaseDemo(QStringLiteral("posiciones.db"), false);
  ASSERT_TRUE(gDB().gOpenFlag);
}

void PruebaPosiciones::ponPosicion(const QString& posicion, int orden) {
  ejecuta(QStringLiteral("INSERT INTO MA_POSICIONES (idposicion, idDeposito, ordeningreso) VALUES "
                         "('%1', '   1', %2)")
              .arg(posicion)
              .arg(orden));
}

void PruebaPosiciones::ponSaldo(const QString& posicion, const QString& lote,
                                const QString& cantidad) {
  // secuencia_ is raised before use, so the first row gets 1 and rows under the one voucher number
  // stay distinct. cantidad goes in twice and unquoted, so it must be a plain SQL number such as
  // 12.5.
  ejecuta(QStringLiteral(
              "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito, "
              "IdPosicion, NroLote, Cantidad, CantidadUD, IdUnidadBase) VALUES ('  IR', "
              "'000100000001A', %1, '                      105', '   1', '%2', '%3', %4, %4, "
              "'   1')")
              .arg(++secuencia_)
              .arg(posicion, lote, cantidad));
}

void PruebaPosiciones::prepara(double cantidad, bool lotes) {
  d.Articulo = QStringLiteral("105"), d.IUNIDAD = QStringLiteral("   1"),
  d.Deposito = QStringLiteral("   1");
  d.Cantidad1 = cantidad;
  d.EsPosicion = true, d.EsLote = lotes;
}

QStringList PruebaPosiciones::cantidades() const {
  QStringList q;
  // Row 0 is the header, so a grid without data rows gives an empty list.
  for (long r = 1; r < grilla_.Rows(); ++r) q << grilla_.TextMatrix(r, 4);
  return q;
}
