// The demo's stored customer order and purchase order, loaded into voucher grids: every
// column of every row against the rows the loader's rules give for them.

#include "voucher/stored/tests/PruebaGuardados.h"

namespace {

// Columns every loaded article line of the demo gets the same way.
Fila Comunes(const QString& idComprobante) {
  // A Fila maps a column number to the text expected in it. Zero taxes in columns 43 and 96 mean
  // that the total in column 21 must equal column 18 in these rows.
  return {{10, "1"}, {19, "0"}, {20, "0"},           {22, "0"}, {33, "*"}, {41, "0"}, {43, "0"},
          {63, ""},  {64, "0"}, {72, idComprobante}, {81, "0"}, {96, "0"}, {97, "0"}};
}

// Works on a copy, and where both have a column the value in mas wins, so a row can replace one of
// the shared expectations.
Fila Con(Fila base, const Fila& mas) {
  for (auto it = mas.cbegin(); it != mas.cend(); ++it) base[it.key()] = it.value();
  return base;
}

}  // namespace

// A sales order loaded with an invoice as destination. Being an NP, it skips Lotes, so the lot,
// series and origin columns are not among the expected ones.
TEST_F(PruebaGuardados, PedidoDeVentaCargadoParaFacturar) {
  disponeGrillas(QStringLiteral("FC"));
  guardados::ArgumentosCarga a = argumentos("NP", "000100000001X", "FC");
  carga_.AsignarDatosComprobante(a);

  // The load writes the destination letter back into the arguments.
  EXPECT_EQ(a.LetraDestino, "A");
  EXPECT_EQ(a.IdRepartoRM, 0);
  EXPECT_EQ(carga_.NPP_Cliente, "");
  ASSERT_EQ(lineas_.Rows(), 4);  // header, two lines, the empty row left at the end
  // What both order lines share on top of Comunes: no price list, no discount, the 21 rate and no
  // loan of goods.
  const Fila comun =
      Con(Comunes("000100000001X"),
          {{2, ""}, {14, "0"}, {36, "21"}, {91, "0"}, {65, "0"}, {66, "0"}, {67, "0"}});
  // The total is 24 x 2904 = 69696. The unit equals the base unit, so column 12 takes the
  // quantity, and with nothing applied column 26 still shows all 24.
  comparaFila(lineas_, 1,
              Con(comun, {{0, "105"},
                          {1, "Yogur bebible frutilla 1 L"},
                          {5, "1"},
                          {8, "24"},
                          {11, "1"},
                          {12, "24"},
                          {17, "2904"},
                          {18, "69696"},
                          {21, "69696"},
                          {23, "-1"},
                          {26, "24"},
                          {44, "1"},
                          {49, "-1"},
                          {62, "Tambo del Sur"},
                          {70, "1"},
                          {79, "0"},
                          {80, "7790001000105"},
                          {98, "1"},
                          {100, "TS-YOG1"}}));
  // A product sold by weight, with a decimal quantity: 2,5 x 13552 = 33880. Its 2,5 in column 67
  // replaces the shared "0".
  comparaFila(lineas_, 2, Con(comun, {{0, "106"},    {1, "Queso cremoso por kilo"},
                                      {5, "2"},      {8, "2,5"},
                                      {11, "2"},     {12, "2,5"},
                                      {17, "13552"}, {18, "33880"},
                                      {21, "33880"}, {23, "0"},
                                      {26, "2,5"},   {44, "2"},
                                      {49, "-1"},    {62, "Tambo del Sur"},
                                      {67, "2,5"},   {70, "2"},
                                      {79, "-1"},    {80, "7790001000106"},
                                      {98, "2"},     {100, "TS-QCR"}}));
  comparaFila(lineas_, 3, {});
  // The order has no tasks or other concepts, so both grids still have the two rows they started
  // with.
  EXPECT_EQ(tareas_.Rows(), 2);
  EXPECT_EQ(conceptos_.Rows(), 2);
}

// The same load on the purchases side, where the supplier is part of the key and the purchase
// columns 78, 82, 117 and 118 are filled.
TEST_F(PruebaGuardados, OrdenDeCompraCargadaPorProveedor) {
  // The demo's order lines do not name their supplier; the purchase key needs it.
  ejecuta("UPDATE C_MV_CPTEINSUMOS SET CUENTA = '2.1.01.001' WHERE TC = 'OC'");
  disponeGrillas(QStringLiteral("FCC"));
  guardados::ArgumentosCarga a = argumentos("OC", "000100000001X", "FCC");
  // The complement is deliberately not a number. On a sales voucher such a value stops the load
  // with a message, so loading without one shows that purchases do not read it.
  a.Compras = true, a.Proveedor = "2.1.01.001", a.IdComplemento = "no se lee";
  a.IdRepartoRM = 7;
  carga_.AsignarDatosComprobante(a);

  EXPECT_EQ(a.IdRepartoRM, 7);  // a purchases type keeps the delivery number passed
  ASSERT_EQ(lineas_.Rows(), 4);
  // These lines have no base unit: column 11 is empty, column 44 falls back to the unit in column
  // 5, and column 12 takes CantidadUd, here 0. The articles are not perishable, so the empty lot
  // in column 24 is not looked up in the stock table. Column 117 is a zero tax times the quantity,
  // and column 118 is 0 - 0.
  const Fila comun =
      Con(Comunes("000100000001X"),
          {{14, "0"},        {18, "0"}, {21, "0"}, {23, "0"}, {24, ""},   {25, ""},
           {36, "21"},       {39, ""},  {40, ""},  {44, "1"}, {49, "0"},  {5, "1"},
           {62, "Genérica"}, {65, "0"}, {66, "0"}, {67, "0"}, {70, "1"},  {78, ""},
           {79, "0"},        {82, "0"}, {11, ""},  {12, "0"}, {117, "0"}, {118, "0"}});
  // The price comes from the line with its decimals, and the whole quantity of 1000 is pending
  // because nothing has been applied.
  comparaFila(lineas_, 1,
              Con(comun, {{0, "101"},
                          {1, "Tornillo autoperforante 8 x 1\""},
                          {8, "1000"},
                          {17, "2,5"},
                          {26, "1000"},
                          {41, "2,5"},
                          {80, "7790001000101"},
                          {98, "1"},
                          {100, "TA-8X1"}}));
  // The second line differs only in its own data, such as sequence 2 in column 98 and a price
  // below one.
  comparaFila(lineas_, 2,
              Con(comun, {{0, "108"},
                          {1, "Tuerca hexagonal 8 mm"},
                          {8, "2000"},
                          {17, "0,8"},
                          {26, "2000"},
                          {41, "0,8"},
                          {80, "7790001000108"},
                          {98, "2"},
                          {100, "TH-8"}}));
  comparaFila(lineas_, 3, {});
}
