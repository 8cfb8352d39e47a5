// Cells of one loaded article line under the rules that take a stored Null, a quantity with
// more than four decimals, or a voucher type written in small letters.

#include "voucher/stored/tests/PruebaGuardados.h"

namespace {
const QString kArt = QStringLiteral("'                      105'");
}

struct CasoCelda {
  const char* nombre;
  const char* tc;
  QMap<QString, QString> linea;  // stored columns, as SQL literals
  Fila esperadas;                // only these columns are checked
};

void PrintTo(const CasoCelda& k, std::ostream* os) { *os << k.nombre; }

class CeldasLineaTest : public PruebaGuardados, public ::testing::WithParamInterface<CasoCelda> {};

TEST_P(CeldasLineaTest, CeldaDeLaLinea) {
  const CasoCelda k = GetParam();
  fijaCfg("PreciosFinales", "SI");
  fijaCfg("CantidadDecimales", "2");
  ejecuta(
      "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES "
      "('FCC', 'Factura de compra', 'COMPRAS'), ('RM', 'Remito', 'VENTAS')");
  const QString id = QStringLiteral("000100000011X");
  ponCabecera("V_", QString::fromLatin1(k.tc).toUpper(), id);
  // Into the stored table itself: the view's insert would turn each Null into its default.
  QMap<QString, QString> linea = k.linea;
  linea.insert("IDARTICULO", kArt);
  linea.insert("TC", "'" + QString::fromLatin1(k.tc).toUpper() + "'");
  linea.insert("IDCOMPROBANTE", "'" + id + "'");
  ponFila("V_MV_CPTEINSUMOS_BASE", linea);
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos(k.tc, id, "RM");
  carga_.AsignarDatosComprobante(a);
  ASSERT_EQ(lineas_.Rows(), 3);
  for (auto it = k.esperadas.cbegin(); it != k.esperadas.cend(); ++it)
    EXPECT_EQ(lineas_.TextMatrix(1, it.key()), it.value()) << "column " << it.key();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CeldasLineaTest,
    ::testing::Values(
        // The price with VAT of a final price is Importe less Impuestos: nothing without taxes.
        CasoCelda{"PrecioConIvaSinImpuestos",
                  "RM",
                  {{"Exento", "0"},
                   {"IMPORTE", "10"},
                   {"impuestos", "NULL"},
                   {"CANTIDAD", "2"},
                   {"TOTAL", "20"},
                   {"TotalFinal", "NULL"}},
                  {{30, ""}, {18, "20"}}},
        // Quantity times the price with VAT is written as the product, unrounded.
        CasoCelda{"TotalSinRedondear",
                  "RM",
                  {{"Exento", "0"},
                   {"IMPORTE", "12.1234"},
                   {"impuestos", "0"},
                   {"CANTIDAD", "0.333"},
                   {"TotalFinal", "NULL"}},
                  {{8, "0,333"}, {30, "12,1234"}, {18, "4,0370922"}}},
        // The unit price is the total over the quantity as stored (100 / 0.33333 = 300.003).
        CasoCelda{"UnitarioDeUnaCantidadConCincoDecimales",
                  "RM",
                  {{"Exento", "1"}, {"CANTIDAD", "0.33333"}, {"TOTAL", "0"}, {"TotalFinal", "100"}},
                  {{17, "300,00"}}},
        // Voucher types are compared without regard to case.
        CasoCelda{"PedidoEnMinusculas",
                  "np",
                  {{"Exento", "1"},
                   {"IMPORTE", "5"},
                   {"CANTIDAD", "3"},
                   {"TOTAL", "NULL"},
                   {"TotalFinal", "NULL"}},
                  {{18, "15,00"}}},
        CasoCelda{"FacturaDeCompraEnMinusculas",
                  "fcc",
                  {{"CANTIDAD", "2"}, {"TOTAL", "50"}, {"impuestos", "1"}},
                  {{21, "50"}, {117, "2"}, {118, "48"}}},
        // The taxes per unit times the quantity as written, five decimals included.
        CasoCelda{"TotalDeCompraConCincoDecimales",
                  "oc",
                  {{"Exento", "1"}, {"CANTIDAD", "0.33333"}, {"TOTAL", "100"}, {"impuestos", "1"}},
                  {{8, "0,33333"}, {21, "100,33333"}, {117, "0,3333"}, {118, "100"}}},
        // A purchase line without a base unit keeps the coefficient of its article.
        CasoCelda{"CompraSinUnidadBase",
                  "fcc",
                  {{"IdUnidadBase", "NULL"}, {"IdUnidad", "'   1'"}, {"Equiv_UDBase", "2"}},
                  {{10, "1"}}}),
    [](const ::testing::TestParamInfo<CasoCelda>& i) { return std::string(i.param.nombre); });
