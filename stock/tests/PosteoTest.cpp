// Vouchers of every kind posted on the demo database and read back row by row.

#include "stock/tests/BaseStock.h"

#include "data/DB_Dll.h"
#include "stock/ColumnasGrilla.h"

namespace c = stock::col;
using stock::ValorCabecera;

namespace {

const QString kColumnas = QStringLiteral(
    "Secuencia, LTRIM(IdDeposito), LTRIM(IDDEPOSITO_DESTINO), LTRIM(IdArticulo), "
    "LTRIM(NroLote), NroSerie, LTRIM(IdUnidad), Cantidad, CantidadUD, LTRIM(IdUnidadBase), "
    "CuentaProveedor, CANT_BL, CANT_KG");

}  // namespace

class PosteoTest : public BaseStock {};

TEST_F(PosteoTest, ReceiptWritesEveryFieldOfTheRow) {
  linea({{c::Articulo, "101"},
         {c::Descripcion, "Tornillo"},
         {c::Unidad, "1"},
         {c::Cantidad, "10"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "10"},
         {c::Importe, "4,84"},
         {c::PrecioSinIVA, "4"},
         {c::Impuestos, "1,5"},
         {c::ImpuestoCombustible, "0,25"},
         {c::Posicion, "A0101"}});
  auto p = parametros("IR");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(
      filas("IR", "000100000005X",
            "TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdCaja, IdDeposito, "
            "IDDEPOSITO_DESTINO, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, "
            "IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, CuentaProveedor, "
            "IdMotivoStock, PrecioVenta, Importe_S_Iva, Costo, Impuestos, DtoItem, Tc_Origen, "
            "IdComprobante_Origen, Id_Origen, IVARI, IVARNI, IdTecnico, EQUIV_UDBASE, IDINSERT, "
            "IDCOMPULSA, Oferta, IdVendedor, Importe_Ud, Ud_Pr, UNEGOCIO, ARTMONEDA, "
            "ARTCOTIZACION, EnComodato, CANT_BL, CANT_KG, CANT_M3"),
      {{"IR",         "000100000005X",
        "0",          "1",
        "15/03/2026", "   1",
        "   1",       "NULL",
        "A0101",      "                      101",
        "Tornillo",   "NULL",
        "",           "NULL",
        "NULL",       "   1",
        "10",         "10",
        "   1",       "2.1.01.001",
        "   1",       "4,84",
        "4",          "2,5",
        "1,75",       "0",
        "NULL",       "NULL",
        "0",          "21",
        "0",          "NULL",
        "1",          "0",
        "0",          "0",
        "",           "0",
        "",           "   1",
        "   1",       "1",
        "0",          "0",
        "0",          "0"}});
  EXPECT_EQ(grilla_.TextMatrix(1, c::Coeficiente), "1");
}
