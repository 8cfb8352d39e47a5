// The voucher views over their base tables and the stock vouchers of ZX_ALMACEN, read and
// written through the program's connection on a fresh demo database; their flags read back as
// the base table's bits.

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "data/testing/LecturaFilas.h"
#include "platform/ado/Recordset.h"

#include <QStringList>

namespace {

class VistasComprobantes : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("vistas.db"));
    // A receipt of two lots and a serial, an annulled issue, a delivery note's stock rows and
    // the rows of a type that is not a stock type.
    ejecuta(QStringLiteral(
        "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
        "IdArticulo, Descripcion, IdUnidad, Cantidad, CantidadUD, NroLote, NroSerie, "
        "CuentaProveedor, Anulado) VALUES "
        "('IR', '000100000501X', 0, 2, '2026-03-15', '   1', '103', 'Pintura', '   4', 4, 4, "
        "'L-2', NULL, '2.1.01.001', 0), "
        "('IR', '000100000501X', 0, 1, '2026-03-15', '   1', '103', 'Pintura', '   4', 6, 6, "
        "'L-1', NULL, '2.1.01.001', 0), "
        "('IR', '000100000501X', 0, 3, '2026-03-15', '   1', '102', 'Taladro', '   1', 1, 1, NULL, "
        "'SN-9', '2.1.01.001', 0), "
        "('VS', '000100000502X', 0, 1, '2026-03-16', '   2', '101', 'Tornillo', '   1', -5, -5, "
        "NULL, NULL, NULL, 1), "
        "('RM', '000100000503X', 0, 1, '2026-03-16', '   1', '101', 'Tornillo', '   1', -1, -1, "
        "NULL, NULL, NULL, 0), "
        "('FC', '000100000504A', 0, 1, '2026-03-16', '   1', '101', 'Tornillo', '   1', -1, -1, "
        "NULL, NULL, NULL, 0)"));
  }
  QStringList filas(const QString& sql) { return FilasUnidas(sql, nullptr, TextoCelda::Recortado); }
};

TEST_F(VistasComprobantes, AStockVoucherShowsOneHeaderAndALinePerStockRow) {
  EXPECT_EQ(filas("SELECT TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IdDeposito, CUENTA, ANULADA "
                  "FROM V_MV_CPTE WHERE IDCOMPROBANTE LIKE '00010000050%' ORDER BY IDCOMPROBANTE"),
            QStringList({"IR|000100000501X|0001|00000501|X|1|2.1.01.001|false",
                         "VS|000100000502X|0001|00000502|X|2||true"}));
  EXPECT_EQ(filas("SELECT Secuencia, IDARTICULO, CANTIDAD, Nro_Lote, Nro_Serie, IdUnidad FROM "
                  "V_MV_CPTEINSUMOS WHERE TC = 'IR' AND IDCOMPROBANTE = '000100000501X' ORDER BY "
                  "ID"),
            QStringList({"2|103|4|L-2||4", "1|103|6|L-1||4", "3|102|1||SN-9|1"}))
      << "the rows' own order";
  // Compared as the base columns are: by the collation and the affinity of their types.
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTE WHERE tc = 'ir ' AND letra = 'x' AND "
                  "COMPLEMENTOORIGEN = '0' AND IMPORTE = '0'"),
            QStringList{"1"});
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTE WHERE ID < 0 AND TC IN ('RM', 'FC')"),
            QStringList{"0"});
  // A header of its own hides the one made from the stock rows, and their lines.
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ('IR', "
                     "'000100000501X', '2026-03-15')"));
  EXPECT_EQ(filas("SELECT COUNT(*), MIN(ID) > 0 FROM V_MV_CPTE WHERE IDCOMPROBANTE = "
                  "'000100000501X'"),
            QStringList{"1|1"});
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000501X'"),
            QStringList{"0"});
}

TEST_F(VistasComprobantes, WritesGoToTheBaseTablesAndLeaveTheStockRows) {
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('NP', "
                     "'000100000601X', 'C1')"));
  EXPECT_EQ(filas("SELECT IDCOMPLEMENTO, ANULADA, IMPORTE, ID > 0 FROM V_MV_CPTE_BASE WHERE "
                  "IDCOMPROBANTE = '000100000601X'"),
            QStringList{"0|false|0|1"})
      << "defaults of the columns left out";
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, CANTIDAD) VALUES "
      "('NP', '000100000601X', 1, '101', 3)"));
  ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CUENTA = 'C2', ANULADA = 1"));
  ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET CANTIDAD = 9"));
  EXPECT_EQ(filas("SELECT CUENTA, ANULADA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000601X'"),
            QStringList{"C2|true"});
  EXPECT_EQ(filas("SELECT CANTIDAD FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000601X'"),
            QStringList{"9"});
  ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEINSUMOS; DELETE FROM V_MV_CPTE"));
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTE_BASE"), QStringList{"0"});
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS_BASE"), QStringList{"0"});
  // The stock rows are written only by their own table.
  EXPECT_EQ(filas("SELECT CuentaProveedor, Anulado, Cantidad FROM ZX_ALMACEN WHERE TC = 'IR' "
                  "ORDER BY Secuencia"),
            QStringList({"2.1.01.001|false|6", "2.1.01.001|false|4", "2.1.01.001|false|1"}));
  EXPECT_EQ(filas("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'IR' AND IDCOMPROBANTE = "
                  "'000100000501X'"),
            QStringList{"1"});
}

}  // namespace
