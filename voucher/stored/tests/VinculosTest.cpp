// Linked vouchers, pending charges and pending quantities, and the applied quantity a
// delivery note's line takes from them when it is loaded.

#include "voucher/stored/tests/PruebaGuardados.h"

#include "voucher/stored/Vinculos.h"

namespace {
// The code is stored with leading blanks, and the quotes are part of the SQL literal. The tests
// look it up as "105".
const QString kArt = QStringLiteral("'                      105'");
}

// Stores one delivery note line and the stock rows applied to it. The two are tied by the type and
// number of origin, so both helpers must keep the same 000100000010X.
class VinculosTest : public PruebaGuardados {
 protected:
  void pedido(const char* cantidad) {
    ponLinea("V_", "RM", "000100000010X", {{"IDARTICULO", kArt}, {"CANTIDAD", cantidad}});
  }
  // Rows of the same VS voucher differ by sec, so each call in a test passes its own.
  void entrega(int sec, const char* cantidad) {
    ponFila("ZX_ALMACEN", {{"TC", "'  VS'"},
                           {"IdComprobante", "'000100000020X'"},
                           {"Secuencia", QString::number(sec)},
                           {"IdArticulo", kArt},
                           {"IdDeposito", "'   1'"},
                           {"Cantidad", cantidad},
                           {"Tc_Origen", "'RM'"},
                           {"IdComprobante_Origen", "'000100000010X'"}});
  }
};

TEST_F(VinculosTest, PendienteDeEntregaNuncaNegativo) {
  pedido("10");
  // Starts at -1 so that the 0 expected below proves the output is written even with nothing
  // applied.
  double aplicado = -1;
  EXPECT_EQ(guardados::CantRepartoPend("RM", "000100000010X", "105", &aplicado), 10);
  EXPECT_EQ(aplicado, 0);
  entrega(1, "4");
  EXPECT_EQ(guardados::CantRepartoPend("RM", "000100000010X", " 105 ", &aplicado), 6);
  EXPECT_EQ(aplicado, 4);
  // Applied is now 4 + 8 = 12 against 10 ordered. The pending quantity stops at 0 instead of -2,
  // but the applied one is reported in full.
  entrega(2, "8");
  EXPECT_EQ(guardados::CantRepartoPend("RM", "000100000010X", "105", &aplicado), 0);
  EXPECT_EQ(aplicado, 12);
  // An article that is not on the voucher has nothing pending, and the output pointer may be
  // omitted.
  EXPECT_EQ(guardados::CantRepartoPend("RM", "000100000010X", "999"), 0);
}

TEST_F(VinculosTest, ComprobantesHechosDesdeOtro) {
  // Stores an invoice whose origin is the order 000100000011X. The number, amount, annulled mark
  // and complement of origin vary by call.
  auto hijo = [&](const char* id, const char* importe, const char* anulada, const char* compl_) {
    ponCabecera("V_", "FC", id,
                {{"TCORIGEN", "'NP'"},
                 {"COMPROBANTEORIGEN", "'000100000011X'"},
                 {"COMPLEMENTOORIGEN", compl_},
                 {"IMPORTE", importe},
                 {"ANULADA", anulada}});
  };
  EXPECT_FALSE(guardados::EstaRelacionadoAOtroComprobante("NP", "000100000011X"));
  // An annulled invoice does not count as a link unless the last argument asks for annulled ones
  // too.
  hijo("000100000031A", "30", "1", "0");
  EXPECT_FALSE(guardados::EstaRelacionadoAOtroComprobante("NP", "000100000011X"));
  EXPECT_TRUE(guardados::EstaRelacionadoAOtroComprobante("NP", "000100000011X", "", true));
  hijo("000100000032A", "100", "0", "0");
  hijo("000100000033A", "50", "0", "2");
  EXPECT_TRUE(guardados::EstaRelacionadoAOtroComprobante("NP", "000100000011X"));
  // 100 + 50 = 150: both complements of the order are added, and the annulled 30 is left out.
  EXPECT_EQ(guardados::ObtieneImporteCptesAsociados("NP", "000100000011X"), vb::Currency(150));
}

TEST_F(VinculosTest, CargosRealesPendientes) {
  // Without rows the sum is zero rather than an error. Later the balances add up, 12.5 + 7.5 = 20,
  // and blanks around the account are ignored.
  EXPECT_EQ(guardados::ImporteCargosReales("1.1.03.002"), vb::Currency());
  ponFila("V_MV_CARGOSAPLICADOS", {{"CUENTA", "'1.1.03.002'"}, {"SALDO", "12.5"}});
  ponFila("V_MV_CARGOSAPLICADOS", {{"CUENTA", "'1.1.03.002'"}, {"SALDO", "7.5"}});
  EXPECT_EQ(guardados::ImporteCargosReales(" 1.1.03.002 "), vb::Currency(20));
}

// A delivery note with partial deliveries shows what is left of each line.
TEST_F(VinculosTest, RemitoConEntregaParcialMuestraLoQueFalta) {
  // Must be set before the load, which runs with this setting.
  fijaCfg("EntregaParcialRemito", "SI");
  ponCabecera("V_", "RM", "000100000010X", {{"IdReparto", "-1"}});
  pedido("5");
  entrega(1, "3");
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("RM", "000100000010X", "RM");
  carga_.AsignarDatosComprobante(a);
  // The load writes the delivery number of the header back into the arguments.
  EXPECT_EQ(a.IdRepartoRM, -1);
  EXPECT_EQ(lineas_.TextMatrix(1, 8), "2");  // 5 less the 3 applied
  EXPECT_EQ(lineas_.TextMatrix(1, 26), "2");

  // Loaded for a credit note the quantity is negated and stays negative.
  disponeGrillas("FC");
  // Built anew because the first load has written into the old arguments.
  a = argumentos("RM", "000100000010X", "NC");
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.TextMatrix(1, 8), "-2");
  EXPECT_EQ(lineas_.TextMatrix(1, 26), "8");
}

// One stored line and the two cells expected from it. The numbers are text because they go into
// the SQL as they stand, which also lets the prepared quantity be NULL.
struct CasoAplicado {
  const char* tc;
  const char* reparto;
  const char* cantidad;
  const char* preparada;  // SQL literal
  const char* aFacturar;
  const char* entregado;  // applied by stock rows, or nullptr
  const char* col8;
  const char* col26;
};

class AplicadoTest : public VinculosTest, public ::testing::WithParamInterface<CasoAplicado> {};

// The applied quantity by type and delivery number, seen in the quantity (8) and in what is
// left to apply (26).
TEST_P(AplicadoTest, CantidadAplicadaDeLaLinea) {
  const CasoAplicado k = GetParam();
  ponCabecera("V_", k.tc, "000100000010X", {{"IdReparto", k.reparto}});
  ponLinea("V_", k.tc, "000100000010X",
           {{"IDARTICULO", kArt},
            {"CANTIDAD", k.cantidad},
            {"Cantidadpreparada", k.preparada},
            {"CANTIDADAFACTURAR", k.aFacturar}});
  // A null pointer means no stock row at all, which is not the same as a row with quantity 0. The
  // origin type follows the case, so the row ties to the voucher stored above.
  if (k.entregado)
    ponFila("ZX_ALMACEN", {{"TC", "'  VS'"},
                           {"IdComprobante", "'000100000020X'"},
                           {"Secuencia", "1"},
                           {"IdArticulo", kArt},
                           {"IdDeposito", "'   1'"},
                           {"Cantidad", k.entregado},
                           {"Tc_Origen", QString("'") + k.tc + "'"},
                           {"IdComprobante_Origen", "'000100000010X'"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos(k.tc, "000100000010X", "RM");
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.TextMatrix(1, 8), k.col8);
  EXPECT_EQ(lineas_.TextMatrix(1, 26), k.col26);
}

// For FC the 3 applied lower only column 26, 5 - 3 = 2, and only with delivery number -1; with 0
// it stays 5. For RM with number 0 and 4 prepared, the quantity to invoice wins if it is not 0
// (3), else the rest is taken, 10 - 4 = 6. With nothing prepared (NULL), or with delivery number
// 5, the whole 10 remains.
INSTANTIATE_TEST_SUITE_P(
    Casos, AplicadoTest,
    ::testing::Values(CasoAplicado{"FC", "-1", "5", "NULL", "0", "3", "5", "2"},
                      CasoAplicado{"FC", "0", "5", "NULL", "0", "3", "5", "5"},
                      CasoAplicado{"RM", "0", "10", "4", "3", nullptr, "3", "3"},
                      CasoAplicado{"RM", "0", "10", "4", "0", nullptr, "6", "6"},
                      CasoAplicado{"RM", "0", "10", "NULL", "3", nullptr, "10", "10"},
                      CasoAplicado{"RM", "5", "10", "4", "3", nullptr, "10", "10"}));
