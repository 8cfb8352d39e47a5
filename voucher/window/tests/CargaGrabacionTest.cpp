// A stored voucher loaded and saved again: the rows it gives are its own, and a consumption
// part keeps what its returns took from it.

#include "voucher/window/tests/GrabacionPrueba.h"

#include "data/testing/LecturaFilas.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/InfoStock.h"
#include "voucher/window/CargaComprobante.h"

namespace col = vgrid::col;

namespace {

const QString kColumnas = QStringLiteral(
    "TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdCaja, IdDeposito, IDDEPOSITO_DESTINO, "
    "IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, "
    "Cantidad, CantidadUD, IdUnidadBase, CuentaProveedor, IdMotivoStock, PrecioVenta, "
    "Importe_S_Iva, Costo, Impuestos, DtoItem, Tc_Origen, IdComprobante_Origen, Id_Origen, "
    "IVARI, IVARNI, IdTecnico, EQUIV_UDBASE, IDINSERT, IDCOMPULSA, Oferta, IdVendedor, "
    "Importe_Ud, Ud_Pr, UNEGOCIO, ARTMONEDA, ARTCOTIZACION, EnComodato, CANT_BL, CANT_KG, "
    "CANT_M3, Anulado");

class CargaGrabacion : public GrabacionPrueba {
 protected:
  void SetUp() override {
    GrabacionPrueba::SetUp();
    v.AgregaTipo("PE", "Parte de consumo de producción");
    v.AgregaTipo("DVPE", "Devolución de parte de consumo");
    v.estado.mTablaActiva = "ZX_Almacen";
  }
  // The stored voucher typed into the window under the type tc, as the operator reopens it.
  void carga(const QString& tc, const QString& numero) {
    ASSERT_TRUE(v.EligeTipo(tc));
    vwin::CargaComprobante c(v);
    c.AbreComprobante(tc, "0001" + numero + "X");
    c.AsignarDatos();
  }
  QList<QStringList> guardadas(const QString& tc, const QString& numero) {
    return FilasConsulta("SELECT " + kColumnas + " FROM ZX_ALMACEN WHERE TC = '" + tc +
                         "' AND IdComprobante = '0001" + numero + "X' ORDER BY Secuencia");
  }
  QStringList columna(int c) const {
    QStringList r;
    for (long f = 1; f < v.grilla->Rows(); ++f) r << v.grilla->TextMatrix(f, c);
    return r;
  }
  // The part PE 0001-00000007 X (10 of 101, 4 of 108) and its return DVPE 0001-00000001 X
  // of 3 of 101 and the 4 of 108.
  void parteConDevolucion() {
    cabecera("PE", "00000007");
    linea("101", "10");
    linea("108", "4");
    graba();
    ASSERT_FALSE(v.estado.mHayError);
    carga("DVPE", "00000007");
    ASSERT_EQ(columna(col::Cantidad), (QStringList{"10", "4"}));
    ponCantidad(1, "3");
    cabecera("DVPE", "00000001");
    graba();
    ASSERT_FALSE(v.estado.mHayError);
  }
};

// Saved unchanged, a voucher gives the same rows, its origin column included.
TEST_F(CargaGrabacion, AVoucherSavedUnchangedGivesTheSameRows) {
  cabecera("IR", "00000001");
  linea("101", "10");
  linea("108", "5", {{col::Unidad, "3"}, {col::Coeficiente, "100"}, {col::CantidadUD, "500"}});
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  const auto antes = guardadas("IR", "00000001");
  ASSERT_EQ(antes.size(), 2);
  carga("IR", "00000001");
  EXPECT_EQ(columna(col::IdCpteOrigen), (QStringList{"", ""}));
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(guardadas("IR", "00000001"), antes);
}

// A reloaded line in another unit whose quantity the operator changes gets its stock-unit
// figure by its own coefficient, as the entry works it out for a new line.
TEST_F(CargaGrabacion, AChangedQuantityOfAReloadedLineGivesItsStockUnitFigure) {
  cabecera("IR", "00000003");
  linea("108", "5", {{col::Unidad, "3"}, {col::Coeficiente, "100"}, {col::CantidadUD, "500"}});
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  carga("IR", "00000003");
  grid::FlexGrid& g = *v.grilla;
  g.SetRow(1);
  g.SetTextMatrix(1, col::Cantidad, "6");
  g.SetTextMatrix(1, stock::col::EnUnidadBase, QString());  // the cell confirmed as changed
  vgrid::MuestraMarca(g);  // how the quantity's check leaves the line
  EXPECT_EQ(g.TextMatrix(1, col::CantidadUD), "600");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(FilasConsulta("SELECT Cantidad, CantidadUD FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                          "IdComprobante = '000100000003X'"),
            (QList<QStringList>{{"6", "600"}}));
}

// Reopened under its own type, the part shows and saves its own quantities; its returns keep
// counting against it after the change, so the same quantity cannot be returned twice.
// A voucher another program stored line by line (a motive, an origin and observations of its
// own on one row, a stock-unit figure of its own) is saved unchanged as stored; a header
// changed by the operator reaches only the lines that had the header's.
TEST_F(CargaGrabacion, LinesStoredWithValuesOfTheirOwnAreSavedAgainAsStored) {
  cabecera("IR", "00000002");
  v.PonCampo("ControladoPor", "revisado");
  linea("101", "10");
  linea("108", "5");
  linea("101", "2");
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  ejecuta(
      "UPDATE ZX_ALMACEN SET IdMotivoStock = '   2', Tc_Origen = 'RM', "
      "IdComprobante_Origen = '000100000055X', ControladoPor = 'DESPACHO 77', "
      "CantidadUD = 0 WHERE TC = 'IR' AND IdComprobante = '000100000002X' AND "
      "LTRIM(IdArticulo) = '108'");
  const auto antes = guardadas("IR", "00000002");
  ASSERT_EQ(antes.size(), 3);
  carga("IR", "00000002");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(guardadas("IR", "00000002"), antes);

  carga("IR", "00000002");
  v.PonCampo("IdMotivoStock", "3");
  v.PonCampo("ControladoPor", "otra vez");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(FilasConsulta("SELECT LTRIM(IdArticulo), IdMotivoStock, Tc_Origen, "
                          "IdComprobante_Origen, ControladoPor, CantidadUD FROM ZX_ALMACEN "
                          "WHERE TC = 'IR' AND IdComprobante = '000100000002X' ORDER BY Secuencia"),
            (QList<QStringList>{{"101", "   3", "", "", "otra vez", "10"},
                                {"108", "   2", "RM", "000100000055X", "DESPACHO 77", "0"},
                                {"101", "   3", "", "", "otra vez", "2"}}));
}

TEST_F(CargaGrabacion, APartReopenedAndSavedKeepsItsQuantitiesAndItsReturns) {
  parteConDevolucion();
  const auto antes = guardadas("PE", "00000007");
  carga("PE", "00000007");
  EXPECT_EQ(columna(col::Cantidad), (QStringList{"10", "4"}));
  EXPECT_EQ(columna(col::CantidadUD), (QStringList{"10", "4"}));
  cabecera("PE", "00000007");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  const auto despues = guardadas("PE", "00000007");
  ASSERT_EQ(despues.size(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(despues[i].mid(0, 16), antes[i].mid(0, 16)) << i;
  EXPECT_EQ(despues[0][16], "-10");
  EXPECT_EQ(despues[1][16], "-4");

  EXPECT_EQ(cuenta("ZX_ALMACEN d WHERE d.TC = 'DVPE' AND d.Id_Origen NOT IN (SELECT id FROM "
                   "ZX_ALMACEN WHERE TC = 'PE')"),
            0);
  carga("DVPE", "00000007");
  EXPECT_EQ(columna(col::Cantidad), (QStringList{"7", "0"}));
}

// A change of the part that drops a line: the return of the other line still counts.
TEST_F(CargaGrabacion, AReturnFollowsItsArticleWhenThePartsLinesMove) {
  parteConDevolucion();
  carga("PE", "00000007");
  // the part now lists 108 first and 101 after it, with 12 of it
  v.grilla->SetRows(1);
  v.grilla->SetRows(2);
  linea("108", "4");
  linea("101", "12");
  cabecera("PE", "00000007");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  carga("DVPE", "00000007");
  EXPECT_EQ(columna(col::Articulo), (QStringList{"108", "101"}));
  EXPECT_EQ(columna(col::Cantidad), (QStringList{"0", "9"}));
}

}  // namespace
