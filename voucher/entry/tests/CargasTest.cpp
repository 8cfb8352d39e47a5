/*
 * Exercises two other ways of filling the voucher grid: from the whole positive stock of a
 * warehouse, and from a stored template. Stock tests write movements, then call the loader
 * directly or through the command that first asks for confirmation. Template tests write a header
 * and its lines, read them as a model, and pass the lines through a validator into the grid. The
 * last test drives the complete template start and checks the order of the calls made on the
 * window.
 */
#include "voucher/entry/CargaModelo.h"
#include "voucher/entry/CargaStockDeposito.h"

#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

namespace col = stock::col;

namespace {

class CargasTest : public BaseEntrada {
 protected:
  void movimiento(int secuencia, const QString& articulo, const QString& unidad, int cantidad) {
    // The marker %4 appears twice, so one arg call puts the same quantity in both columns. The
    // warehouse is stored padded as "   9" while the tests ask for "9", so the load has to match
    // the two forms.
    ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                           "IdDeposito, IdArticulo, IdUnidad, Cantidad, CantidadUD, Anulado) "
                           "VALUES ('  AJ', '000100000099X', 0, %1, '   9', '%2', '%3', %4, %4, 0)")
                .arg(secuencia)
                .arg(articulo, unidad)
                .arg(cantidad));
  }
};

// Of the balances 250, 3, -2 and 0 only the first two are above zero, which gives the two lines
// expected.
TEST_F(CargasTest, StockDelDepositoEnSuUnidadBase) {
  movimiento(1, QStringLiteral("                      101"), QStringLiteral("   1"), 250);
  movimiento(2, QStringLiteral("                      103"), QStringLiteral("   4"), 3);
  movimiento(3, QStringLiteral("                      105"), QStringLiteral("   1"), -2);
  movimiento(4, QStringLiteral("                      108"), QStringLiteral("   1"), 0);
  // Leaves the header and one row, so the first loaded line lands in row 1.
  grilla_.SetRows(2);
  const CargaStock carga = CargaStockDeposito(grilla_, QStringLiteral("9"), true);
  EXPECT_EQ(carga.lineas, 2);
  ASSERT_EQ(grilla_.Rows(), 4);  // header, two lines, the empty last row
  QStringList arts;
  for (long f = 1; f <= 2; ++f) arts << grilla_.TextMatrix(f, col::Articulo);
  // The order of the lines is not part of the contract: the codes are sorted here, and the row of
  // 101 is looked up before its cells are read.
  arts.sort();
  EXPECT_EQ(arts, (QStringList{"101", "103"}));
  const long f101 = grilla_.TextMatrix(1, col::Articulo) == "101" ? 1 : 2;
  EXPECT_EQ(grilla_.TextMatrix(f101, col::Cantidad), QStringLiteral("250"));
  EXPECT_EQ(grilla_.TextMatrix(f101, col::Unidad), QStringLiteral("1"));
  EXPECT_EQ(grilla_.TextMatrix(f101, col::Deposito), QStringLiteral("9"));
  // The two lines are in rows 1 and 2, so 3 minus one of them gives the other.
  EXPECT_EQ(grilla_.TextMatrix(3 - f101, col::PideLote), QStringLiteral("-1"));  // 103 has lots
  EXPECT_EQ(grilla_.TextMatrix(f101, col::PideLote), QStringLiteral("0"));
  EXPECT_EQ(grilla_.TextMatrix(3, col::Articulo), QString());
}

TEST_F(CargasTest, ElComandoPreguntaYNoTocaNadaConNo) {
  movimiento(1, QStringLiteral("                      101"), QStringLiteral("   1"), 5);
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("XX"));
  bool inicializada = false;
  // The first argument is the answer the box returns: 7 is No, 6 is Yes and 1 is OK.
  cajas_->expectMsgBox(7, QStringLiteral("Este proceso carga todo el stock disponible del "
                                         "Deposito 9 -Confirma"));
  EXPECT_FALSE(CmdCargar(grilla_, QStringLiteral("9"), false, [&] { inicializada = true; }));
  // The grid is laid out only after a Yes. Doing it before the question would lose the lines
  // already entered when the operator declines.
  EXPECT_FALSE(inicializada);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("XX"));
  // With this global set, even article 101, which shows "0" in the previous test, gets "-1" in the
  // lot column.
  gAsignaLoteAutomaticoIng = true;
  cajas_->expectMsgBox(6, QStringLiteral("Confirma"));
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  EXPECT_TRUE(CmdCargar(grilla_, QStringLiteral("9"), false, [&] {
    inicializada = true;
    grilla_.SetRows(1);
    grilla_.SetRows(2);
  }));
  cajas_->verify();
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::PideLote), QStringLiteral("-1"));
  // The flag passed as false leaves the warehouse column empty; the direct load above passes true
  // and gets "9".
  EXPECT_EQ(grilla_.TextMatrix(1, col::Deposito), QString());
}

// A fault of the load is shown in the standard error box under "Especial"; leaving keeps
// the lines entered before it.
TEST_F(CargasTest, UnErrorDeLaCargaVaALaCajaDeErroresComoEspecial) {
  // The helper takes an int, which cannot hold 1e20, so the row is inserted with 5 and then raised
  // by an update.
  movimiento(1, QStringLiteral("                      101"), QStringLiteral("   1"), 5);
  // a balance past the range of an amount
  ejecuta(QStringLiteral("UPDATE ZX_ALMACEN SET Cantidad = 1e20, CantidadUD = 1e20"));
  cajas_->expectMsgBox(6, QStringLiteral("Confirma"));
  cajas_->expectMsgBox(3);
  // The command returns true although the load failed: the result tells that the operator
  // confirmed, not that the lines arrived.
  EXPECT_TRUE(CmdCargar(grilla_, QStringLiteral("9"), false, [&] {
    grilla_.SetRows(1);
    grilla_.SetRows(2);
  }));
  cajas_->verify();
  // The question and the error box, with no completion box between or after them. The assertion
  // also protects the access to index 1 below.
  ASSERT_EQ(cajas_->shown().size(), 2);
  EXPECT_TRUE(
      cajas_->shown()[1].title.endsWith(QStringLiteral(" - Especial Aviso al operador!!! ")))
      << cajas_->shown()[1].title.toStdString();
}

TEST_F(CargasTest, UnDepositoSinStockNoDaLineasNiMensaje) {
  // A balance of zero and a negative one: neither gives a line.
  movimiento(1, QStringLiteral("                      101"), QStringLiteral("   1"), 0);
  movimiento(2, QStringLiteral("                      103"), QStringLiteral("   4"), -3);
  // Only the question: a "Proceso Completado!" box would fail the test as unexpected.
  cajas_->expectMsgBox(6, QStringLiteral("Confirma"));
  EXPECT_TRUE(CmdCargar(grilla_, QStringLiteral("9"), false, [&] {
    grilla_.SetRows(1);
    grilla_.SetRows(2);
  }));
  cajas_->verify();
  // Only the header and the blank row made by the layout callback remain.
  EXPECT_EQ(grilla_.Rows(), 2);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QString());
}

// Each occurrence of the marker is removed, whatever its case, so "MODELO_A_MODELO_B" gives "A_B".
// The text "1", which lacks the marker, gives an empty name.
TEST(NombreModelo, TodasLasApariciones) {
  EXPECT_EQ(NombreModeloDe(QStringLiteral("MODELO_")), QString());
  EXPECT_EQ(NombreModeloDe(QStringLiteral("MODELO_A_MODELO_B")), QStringLiteral("A_B"));
  EXPECT_EQ(NombreModeloDe(QStringLiteral("modelo_Reparto")), QStringLiteral("Reparto"));
  EXPECT_EQ(NombreModeloDe(QStringLiteral("1")), QString());
}

// Refuses the article "108" and the unit "   9".
class ValidacionModelo : public ValidacionCampos {
 public:
  // Compares the text alone, whatever the field, so a quantity of 9 would be refused too. The
  // request is logged before the decision, which puts refused values in the list as well.
  bool CampoValida(const QString& campo, const QString& texto, bool) override {
    pedidos << campo + QLatin1Char('=') + texto;
    return texto != QLatin1String("108") && texto != QLatin1String("9");
  }
  QStringList pedidos;
};

TEST_F(CargasTest, PlantillaDeCargaConSusLineasValidadas) {
  // The doubled quote is SQL escaping; the stored name is Reparto's with a single one.
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault, DepositoOrigen, "
      "DepositoDestino, IdMotivoStock) VALUES (7, 'Reparto''s', 'Semanal', 'TR', '   1', '   2', "
      "'   3')"));
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES "
      "(7, '                      101', -5, '   1'), (7, '                      108', 2, '   1'),"
      "(7, '                      103', 1.5, '   9')"));
  // The quotes and the OR must be taken as part of the name, which then matches no template. The
  // apostrophe in the next name has to survive the same way.
  EXPECT_FALSE(LeeModelo(QStringLiteral("Nada' OR '1'='1")).encontrado);
  const ModeloCarga m = LeeModelo(QStringLiteral("Reparto's"));
  ASSERT_TRUE(m.encontrado);
  EXPECT_EQ(m.detalle, QStringLiteral("Semanal"));
  EXPECT_TRUE(m.esTransferencia);
  EXPECT_TRUE(m.entradaTipo.startsWith(QStringLiteral("  TR - "))) << m.entradaTipo.toStdString();
  // The type padded to 4, the separator " - " of 3, then 80 and 4 more: 91 characters in all.
  EXPECT_EQ(m.entradaTipo.size(), 4 + 3 + 80 + 4);
  EXPECT_EQ(m.deposito, QStringLiteral("   1"));
  // Reading the model does not validate: the line for 108 is still here and is dropped only when
  // the lines go into the grid.
  ASSERT_EQ(m.lineas.size(), 3);
  ValidacionModelo v;
  CargaLineasModelo(grilla_, v, m.lineas);
  // Unlike the stock load, no blank row follows the last line.
  ASSERT_EQ(grilla_.Rows(), 3);  // header and two lines: the refused line's row is reused
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Cantidad), QStringLiteral("5"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::Articulo), QStringLiteral("103"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::Unidad), QString());  // the refused unit stays out
  // Amounts are written with a decimal comma, and the quantity stays although the unit of the same
  // line was refused.
  EXPECT_EQ(grilla_.TextMatrix(2, col::Cantidad), QStringLiteral("1,5"));
  // The template stores -5; the sign is dropped before the validator sees the value.
  EXPECT_TRUE(v.pedidos.contains(QStringLiteral("Cantidad=5")));
}

// Notes what a template does to the window; laying the grid out leaves one empty line.
class VentanaModelo : public VentanaPrueba {
 public:
  using VentanaPrueba::VentanaPrueba;
  void PonTitulo(const QString& t) override { pedidos << QStringLiteral("titulo:") + t; }
  void PonListaTipos(const QString& e) override { pedidos << QStringLiteral("tipos:") + e; }
  void PonModoModelo(bool tr) override { pedidos << (tr ? "transferencia" : "movimientos"); }
  // Logs the call and also rebuilds the rows, because the template lines are written into the grid
  // afterwards and need an empty first row.
  void InicializaGrids() override {
    pedidos << QStringLiteral("grilla");
    Grilla().SetRows(1);
    Grilla().SetRows(2);
  }
  void DetalleOn(bool on) override { pedidos << QStringLiteral("detalle:") + (on ? "+" : "-"); }
  void PonModoLector(bool on) override { pedidos << (on ? "lector" : "sin lector"); }
  void OrdenTabulacion(int g, int e) override {
    pedidos << QStringLiteral("tab:%1/%2").arg(g).arg(e);
  }
};

TEST_F(CargasTest, PlantillaAlIniciarUnComprobante) {
  // Template 7 has a voucher type and both warehouses; template 8 has ZZZZ as its type and nulls
  // for the warehouses and the reason.
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault, DepositoOrigen, "
      "DepositoDestino, IdMotivoStock) VALUES (7, 'Reparto', 'Semanal', 'TR', '   1', '   2', "
      "'   3'), (8, 'Borrador', 'Del carrito', 'ZZZZ', NULL, NULL, NULL)"));
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES "
      "(7, '                      101', -5, '   1')"));
  ValidacionModelo validacion;
  VentanaModelo v(grilla_);
  // A blank name does nothing at all, while an unknown one still sets the title and stops there.
  CargarModelo(v, validacion, QStringLiteral(" "));
  EXPECT_TRUE(v.pedidos.isEmpty());
  CargarModelo(v, validacion, QStringLiteral("Nadie"));
  EXPECT_EQ(v.pedidos, QStringList{"titulo:Carga Kardelia - Nadie"});

  v.pedidos.clear();
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("ANTES"));
  CargarModelo(v, validacion, QStringLiteral("Reparto"));
  ASSERT_EQ(v.pedidos.size(), 7) << v.pedidos.join(" / ").toStdString();
  EXPECT_EQ(v.pedidos[0], QStringLiteral("titulo:Carga Kardelia - Reparto"));
  EXPECT_TRUE(v.pedidos[1].startsWith(QStringLiteral("tipos:  TR - ")));
  // The order matters: the grid is laid out before the lines are written, since doing it later
  // would erase them.
  EXPECT_EQ(v.pedidos.mid(2),
            (QStringList{"transferencia", "detalle:+", "grilla", "lector", "tab:3/4"}));
  // The codes reach the window with their padding, and the template's detail text ends up in
  // CONTROLADOPOR.
  EXPECT_EQ(v.campos.value("IDMOTIVOSTOCK") + v.campos.value("IDDEPOSITO") +
                v.campos.value("IDDEPOSITODESTINO") + v.campos.value("CONTROLADOPOR"),
            QStringLiteral("   3   1   2Semanal"));
  ASSERT_EQ(grilla_.Rows(), 2) << "the template's one line, no empty line after it";
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo) + "=" + grilla_.TextMatrix(1, col::Cantidad),
            QStringLiteral("101=5"));

  // a draft saved as a template has no voucher type: the list and the mode stay
  v.pedidos.clear();
  CargarModelo(v, validacion, QStringLiteral("Borrador"));
  EXPECT_EQ(v.pedidos, (QStringList{"titulo:Carga Kardelia - Borrador", "detalle:+", "grilla",
                                    "lector", "tab:3/4"}));
  // The warehouse field still held "   1" from the previous template, so a null column must clear
  // it and not just be skipped.
  EXPECT_EQ(v.campos.value("IDDEPOSITO") + v.campos.value("CONTROLADOPOR"),
            QStringLiteral("Del carrito"));
  EXPECT_EQ(grilla_.Rows(), 2) << "no lines: the one empty line";
}

}  // namespace
