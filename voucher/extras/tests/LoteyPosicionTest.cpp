// The lot-and-position logic on its grid: balances, proposal, restore, the quantity check
// and the accept with its lists and questions.

#include "voucher/extras/tests/PruebaPosiciones.h"

#include "platform/dialogs/MsgBox.h"

// One proposal: the balances in grid order, the quantity asked for and the quantities expected in
// column 4, the deposit row included.
struct CasoPropuesta {
  QList<std::pair<const char*, const char*>> saldos;  // position ("" outside), quantity
  double pedido;
  QStringList esperado;
  const char* aviso;  // the shortfall message, or ""
};

class PropuestaTest : public PruebaPosiciones,
                      public ::testing::WithParamInterface<CasoPropuesta> {};

TEST_P(PropuestaTest, NuncaSuperaElDisponibleYAvisaLoQueFalta) {
  const CasoPropuesta k = GetParam();
  int orden = 0;
  for (const auto& [pos, q] : k.saldos) {
    // A position is registered only when it has a name; the rising order number makes the rows
    // follow the order of the case.
    if (*pos) ponPosicion(pos, ++orden);
    ponSaldo(pos, "", q);
  }
  prepara(k.pedido);
  // The shortfall message is raised inside CargaDatos, so it has to be expected beforehand.
  if (*k.aviso)
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(k.aviso),
                         QStringLiteral("Aviso al Operador"));
  d.CargaDatos(medida_);
  EXPECT_EQ(cantidades(), k.esperado);
}

// In the second case 4 + 3 + 2 places 9 of 10 and leaves 1. The last case has no rows at all, so
// the full 2 remain and the notice still appears.
INSTANTIATE_TEST_SUITE_P(
    Casos, PropuestaTest,
    ::testing::Values(
        CasoPropuesta{{{"A-01", "4"}, {"A-02", "3"}, {"A-03", "5"}}, 10, {"4", "3", "3"}, ""},
        CasoPropuesta{
            {{"A-01", "4"}, {"A-02", "3"}, {"", "2"}}, 10, {"4", "3", "2"}, "quedan 1 sin asignar"},
        // One row alone does not take beyond its balance.
        CasoPropuesta{{{"A-01", "3"}}, 5, {"3"}, "quedan 2 sin asignar"},
        // A negative balance outside positions takes nothing.
        CasoPropuesta{{{"A-01", "4"}, {"", "-2"}}, 3, {"3", "0"}, ""},
        CasoPropuesta{{{"A-01", "0.5"}, {"A-02", "0.25"}}, 0.75, {"0,5", "0,25"}, ""},
        CasoPropuesta{{}, 2, {}, "quedan 2 sin asignar"}));

// The request of 4 is spread as 2, 1 and 1. Lot L1 comes before L2, and within L1 position B-07
// comes before A-01 because of its order of entry, not its name. The deposit row is last and gets
// nothing.
TEST_F(PruebaPosiciones, PosicionesYLotesEnOrdenDeLoteYDeIngreso) {
  ponPosicion("B-07", 1), ponPosicion("A-01", 2);
  ponSaldo("A-01", "L2", "5"), ponSaldo("B-07", "L1", "2"), ponSaldo("A-01", "L1", "1");
  ponSaldo("", "", "3");
  prepara(4, true);
  d.CargaDatos(medida_);
  ASSERT_EQ(grilla_.Rows(), 5);
  const QList<QStringList> filas = {{"B-07", "L1", "   1", "2", "2"},
                                    {"A-01", "L1", "   1", "1", "1"},
                                    {"A-01", "L2", "   1", "5", "1"},
                                    {"DEPOSITO    1", "", "", "3", "0"}};
  for (int r = 0; r < filas.size(); ++r)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(grilla_.TextMatrix(r + 1, c), filas[r][c]) << r << "," << c;
  EXPECT_EQ(d.Caption(), "Posiciones y Lotes (Deposito:    1)");
  EXPECT_EQ(grilla_.Row(), 4);
  EXPECT_EQ(grilla_.Col(), 4);
  EXPECT_TRUE(d.CmdAceptar_Click());
  // A-01 appears twice because it holds two lots; the entry at the same place in Lotes tells them
  // apart.
  EXPECT_EQ(d.Posiciones, "|B-07*2|A-01*1|A-01*1|");
  EXPECT_EQ(d.Lotes, "|L1|L1|L2|");
}

// The earlier list is written with a lower-case position, an entry outside positions and a
// position without a balance. The first two find their rows and the third is dropped; 3 + 2 equals
// the request of 5, so Accept asks nothing.
TEST_F(PruebaPosiciones, RestauraUnaDistribucionAnterior) {
  ponPosicion("A-01", 1), ponPosicion("B-07", 2);
  ponSaldo("A-01", "", "4"), ponSaldo("B-07", "", "6"), ponSaldo("", "", "2");
  prepara(5);
  d.EsConsultaDePosicionLote = true;
  d.PosicionesAnteriores = "|b-07*3|*2|C-99*1|";
  d.CargaDatos(medida_);  // no proposal after a restore
  EXPECT_EQ(cantidades(), (QStringList{"0", "3", "2"}));
  EXPECT_EQ(grilla_.ColWidth(1), 0);  // no lot column in the positions mode
  EXPECT_TRUE(d.CmdAceptar_Click());
  // The position comes back as the grid spells it, and the entry outside positions keeps its blank
  // name.
  EXPECT_EQ(d.Posiciones, "|B-07*3|*2|");
  EXPECT_EQ(d.Lotes, "");
}

// With 2.5 available, a quantity equal to the balance passes and 2,6 is refused. The empty text is
// refused here although LeeCantidad reads it as zero.
TEST_F(PruebaPosiciones, ControlDeLaCantidadEscrita) {
  ponPosicion("A-01", 1);
  ponSaldo("A-01", "", "2.5");
  prepara(1);
  d.CargaDatos(medida_);
  for (const char* bueno : {"0", "2,5", "2.5", " 1 "})
    EXPECT_TRUE(d.CampoValida(1, bueno)) << bueno;
  const QList<std::pair<const char*, const char*>> malos = {
      {"-1", "La Cantidad no puede ser Menor a Cero"},
      {"2,6", "No hay disponible para esa posicion"},
      {"abc", "La Cantidad debe ser un número"},
      {"", "La Cantidad debe ser un número"}};
  for (const auto& [texto, mensaje] : malos) {
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(mensaje),
                         QStringLiteral("Aviso al Operador"));
    EXPECT_FALSE(d.CampoValida(1, texto)) << texto;
  }
  cajas_->expectMsgBox(dialogs::vbOK, "No hay disponible para esa posicion");
  // The text "0" would pass on a data row, so this shows that the row is checked first.
  EXPECT_FALSE(d.CampoValida(0, "0"));  // the header is never a quantity
}

// Takes one grid through the outcomes of Accept: total above the request, total below it without
// and with MostrarForm, and an exact match.
TEST_F(PruebaPosiciones, AceptarConTotalesDistintosDelPedido) {
  ponPosicion("A-01", 1), ponPosicion("B-07", 2), ponPosicion("C-01", 3);
  ponSaldo("A-01", "", "10"), ponSaldo("B-07", "", "10"), ponSaldo("C-01", "", "10");
  prepara(10);
  d.CargaDatos(medida_);
  grilla_.SetTextMatrix(1, 4, "6"), grilla_.SetTextMatrix(2, 4, "6"),
      grilla_.SetTextMatrix(3, 4, "0");
  // 6 + 6 = 12 against 10 asked. Answering No brings a second box with the quantity to reach, so
  // two boxes are expected in this order.
  cajas_->expectMsgBox(dialogs::vbNo, "supera a la solicitada",
                       QStringLiteral("Aviso al Operador!!!"));
  cajas_->expectMsgBox(dialogs::vbOK, "Debe Ajustar la suma de las cantidades a :10",
                       QStringLiteral("Aviso al Operador"));
  EXPECT_FALSE(d.CmdAceptar_Click());
  // A refused Accept returns before the lists are built.
  EXPECT_EQ(d.Posiciones, "");
  cajas_->expectMsgBox(dialogs::vbYes, "supera a la solicitada");
  EXPECT_TRUE(d.CmdAceptar_Click());
  // Yes replaces the request of 10 with the total of 12.
  EXPECT_EQ(d.Cantidad1, 12);
  EXPECT_EQ(d.Posiciones, "|A-01*6|B-07*6|");

  // The same rows now fall short of 13. With MostrarForm still false there is a notice and no
  // question.
  d.Cantidad1 = 13, d.Posiciones.clear();
  cajas_->expectMsgBox(dialogs::vbOK,
                       "La suma de cantidades informadas es Menor a la cantidad solicitada ");
  EXPECT_FALSE(d.CmdAceptar_Click());
  // With MostrarForm set, the same shortfall brings the question, and Yes lowers the request from
  // 13 to 12.
  d.MostrarForm = true;
  cajas_->expectMsgBox(dialogs::vbYes, "Es Menor a la solicitada");
  EXPECT_TRUE(d.CmdAceptar_Click());
  EXPECT_EQ(d.Cantidad1, 12);

  // Three tenths add up exactly to the asked 0,3.
  d.Cantidad1 = 0.3, d.MostrarForm = false;
  for (long r = 1; r <= 3; ++r) grilla_.SetTextMatrix(r, 4, "0,1");
  EXPECT_TRUE(d.CmdAceptar_Click());
  EXPECT_EQ(d.Posiciones, "|A-01*0,1|B-07*0,1|C-01*0,1|");
}

// Five rows of 9 for a request of 12 give 9 and 3, a base on which the effect of each toolbar
// action is easy to see.
TEST_F(PruebaPosiciones, BarraDeHerramientas) {
  for (int i = 1; i <= 5; ++i)
    ponPosicion(QString("P-%1").arg(i), i), ponSaldo(QString("P-%1").arg(i), "", "9");
  prepara(12);
  d.CargaDatos(medida_);
  EXPECT_EQ(cantidades(), (QStringList{"9", "3", "0", "0", "0"}));
  grilla_.SetCurrentCell(3, 4);
  // The blanks around the 2 show that the current cell is left as typed while the copies below are
  // trimmed.
  grilla_.SetTextMatrix(3, 4, " 2 ");
  d.LlenaHaciaAbajo();
  EXPECT_EQ(cantidades(), (QStringList{"9", "3", " 2 ", "2", "2"}));
  grilla_.SetCurrentCell(1, 4);
  d.BlanqueaHaciaAbajo();
  EXPECT_EQ(cantidades(), (QStringList{"9", "0", "0", "0", "0"}));
  grilla_.SetCurrentCell(1, 3);
  d.LlenaHaciaAbajo();  // only on the quantity column
  EXPECT_EQ(cantidades(), (QStringList{"9", "0", "0", "0", "0"}));
  // Rows 2 to 5 hold "0" and row 1 holds 9; the fresh proposal gives 9 and 3 again and puts the
  // current cell on the last row.
  d.ProponerAutomaticamente();
  EXPECT_EQ(cantidades(), (QStringList{"9", "3", "0", "0", "0"}));
  EXPECT_EQ(grilla_.Row(), 5);
  EXPECT_EQ(grilla_.Col(), 4);
}

TEST(Cantidades, SeLeenConComaOPunto) {
  vb::Currency v;
  EXPECT_TRUE(vextras::LeeCantidad("1.5", v));
  EXPECT_EQ(v, vb::Currency::fromDouble(1.5));
  EXPECT_TRUE(vextras::LeeCantidad("-0,25", v));
  EXPECT_EQ(v, vb::Currency::fromDouble(-0.25));
  // "-" and "." have no digits, "1,2,3" has a second separator, and the exponent and the letter do
  // not fit the pattern.
  for (const char* malo : {"-", ".", "1,2,3", "1e3", "x"})
    EXPECT_FALSE(vextras::LeeCantidad(malo, v)) << malo;
}
