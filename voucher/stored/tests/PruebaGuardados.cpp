#include "voucher/stored/tests/PruebaGuardados.h"

#include "data/DB_Dll.h"
#include "session/ModSesion.h"
#include "voucher/grid/DisposicionGrilla.h"

void PruebaGuardados::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  abreBaseDemo(QStringLiteral("guardados.db"));
  ASSERT_TRUE(gDB().gOpenFlag);
  gUnidadMedidaKG = QStringLiteral("   2");
  ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES "
                         "('NP', 'Nota de pedido', 'VENTAS'), ('OC', 'Orden de compra', 'COMPRAS'), "
                         "('FC', 'Factura', 'VENTAS')"));
}

void PruebaGuardados::TearDown() {
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void PruebaGuardados::disponeGrillas(const QString& tc) {
  vgrid::GrillasComprobante g;
  g.tareas = &tareas_, g.lineas = &lineas_, g.conceptos = &conceptos_;
  vgrid::InicializaGrids(g, medida_, tc, vgrid::AjustesDisposicion{});
}

guardados::ArgumentosCarga PruebaGuardados::argumentos(const QString& tc, const QString& id,
                                                       const QString& destino) {
  guardados::ArgumentosCarga a;
  a.TC = tc, a.SucNroLetra = id, a.IdComplemento = QStringLiteral("0");
  a.MSFlexGrid1 = &tareas_, a.MSFlexGrid2 = &lineas_, a.MSFlexGrid3 = &conceptos_;
  a.CpteDestino = destino;
  return a;
}

void PruebaGuardados::comparaFila(const grid::FlexGrid& g, long fila, const Fila& esperada) {
  ASSERT_LT(fila, g.Rows());
  for (long c = 0; c < g.Cols(); ++c)
    EXPECT_EQ(g.TextMatrix(fila, c), esperada.value(c)) << "row " << fila << ", column " << c;
}
