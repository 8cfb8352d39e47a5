/*
 * Covers the ways of filling a voucher without typing each line: by brand and supplier code, from
 * a cart returned by the article query, from a saved load and from a text file. They all end in
 * the same grid and pass their codes and quantities through the validator that serves the window,
 * so descriptions get filled and bad quantities refused as if typed. The fixture joins grid,
 * window and validator, and each test sets the voucher type on the window before lines are
 * entered. The cart alone arrives later, through a callback.
 */
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/CargasGuardadas.h"
#include "voucher/entry/ImportaMovimientos.h"
#include "voucher/entry/MarcaRapida.h"
#include "voucher/entry/ObtieneBorrador.h"

#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CodigoBalanza.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QFile>

namespace col = stock::col;

namespace {

class EntradaRapidaTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // Puts the cursor on the first line, below the header row.
    grilla_.SetCurrentCell(1, 0);
  }
  QString celda(long f, int c) { return grilla_.TextMatrix(f, c); }
  // Must stay declared before validador_, which is built from it; members are constructed in this
  // order.
  VentanaPrueba ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
};

TEST_F(EntradaRapidaTest, MarcaYCodigoDeProveedor) {
  // The text is found inside the name, "me" in Acme. A single letter returns nothing although it
  // occurs there, and percent signs do not work as wildcards that match every brand.
  auto marcas = BuscaMarcas(QStringLiteral("me"));
  ASSERT_EQ(marcas.size(), 1);
  EXPECT_EQ(marcas[0].second, QStringLiteral("Acme Herramientas"));
  EXPECT_TRUE(BuscaMarcas(QStringLiteral("%%")).isEmpty());
  EXPECT_TRUE(BuscaMarcas(QStringLiteral("A")).isEmpty());
  QString desc;
  // A supplier code counts only together with its brand: the same AC-TP750 under Colorar finds
  // nothing.
  const QString art = ValidaMarca_CodArtProv(QStringLiteral("Acme Herramientas"),
                                             QStringLiteral("AC-TP750"), &desc);
  EXPECT_EQ(art.trimmed(), QStringLiteral("102"));
  EXPECT_EQ(desc, QStringLiteral("Taladro percutor 750 W"));
  EXPECT_TRUE(
      ValidaMarca_CodArtProv(QStringLiteral("Colorar"), QStringLiteral("AC-TP750")).isEmpty());
  QString marca, codigo;
  ASSERT_TRUE(MostrarMarcaCodArtProv(QStringLiteral("102"), marca, codigo, desc));
  EXPECT_EQ(marca, QStringLiteral("Acme Herramientas"));
  // into the last line, then into a new one
  ventana_.tipo = QStringLiteral("IR");
  EXPECT_TRUE(AgregaCodigoMarca(grilla_, validador_, QStringLiteral("101"), QStringLiteral("4")));
  EXPECT_TRUE(AgregaCodigoMarca(grilla_, validador_, QStringLiteral("108"), QStringLiteral("2")));
  EXPECT_EQ(celda(1, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(celda(1, col::Cantidad), QStringLiteral("4"));
  EXPECT_EQ(celda(2, col::Articulo), QStringLiteral("108"));
  // Header, two lines and one more row below them.
  EXPECT_EQ(grilla_.Rows(), 4);
  cajas_->expectMsgBox(1, QStringLiteral("La cantidad debe ser mayor a cero"));
  EXPECT_FALSE(AgregaCodigoMarca(grilla_, validador_, QStringLiteral("101"), QStringLiteral("-2")));
  cajas_->verify();
}

TEST_F(EntradaRapidaTest, BorradorDeLaConsultaDeArticulos) {
  cajas_->expectMsgBox(
      1, QStringLiteral("La consulta de artículos no está disponible en esta instalación."));
  CmdBorrador_Click(ventana_, validador_);
  cajas_->verify();

  // Keeps the callback instead of running it, so the test decides when the operator accepts the
  // cart.
  struct Consulta : ConsultaArticulosBorrador {
    void AbreBorrador(const std::function<void(stock::Grilla&)>& f) override { acepta = f; }
    std::function<void(stock::Grilla&)> acepta;
  };
  auto propia = std::make_unique<Consulta>();
  // Taken before the move, because the installed query owns the object from then on. The pointer
  // is good only until another query is installed.
  Consulta* consulta = propia.get();
  InstalaConsultaArticulosBorrador(std::move(propia));
  CmdBorrador_Click(ventana_, validador_);
  ASSERT_TRUE(consulta->acepta);
  // the cart comes back later, with the reader mode of that moment
  ventana_.tipo = QStringLiteral("IR");
  ventana_.lector = true;
  stock::Grilla carrito;
  // The columns come first, as the cells below are addressed by the col constants.
  carrito.SetCols(120);
  carrito.SetRows(3);
  carrito.SetTextMatrix(1, col::Articulo, QStringLiteral("101"));
  carrito.SetTextMatrix(1, col::Cantidad, QStringLiteral("2"));
  carrito.SetTextMatrix(2, col::Articulo, QStringLiteral("108"));
  carrito.SetTextMatrix(2, col::Cantidad, QStringLiteral("1,5"));
  consulta->acepta(carrito);
  // The installed query outlives the test unless removed, and would answer in later ones. The
  // callback has already run, so nothing here needs it any more.
  InstalaConsultaArticulosBorrador(nullptr);
  // The header and the two cart lines, with no empty row after them, unlike the entry by brand.
  ASSERT_EQ(grilla_.Rows(), 3);
  EXPECT_EQ(celda(1, col::Articulo) + "=" + celda(1, col::Cantidad), QStringLiteral("101=2"));
  EXPECT_EQ(celda(2, col::Articulo) + "=" + celda(2, col::Cantidad), QStringLiteral("108=1,5"));
  // The cart carried no description, so this text shows that the line went through the validator.
  EXPECT_EQ(celda(1, col::Descripcion), QStringLiteral("Tornillo autoperforante 8 x 1\""));
  // Accepting also empties the cart.
  EXPECT_EQ(carrito.TextMatrix(1, col::Articulo), QString());
}

TEST_F(EntradaRapidaTest, CargasGuardadasSeValidanDeNuevo) {
  // The outer spaces are trimmed and the inner one becomes an underscore.
  EXPECT_EQ(PatronCargasGuardadas(QStringLiteral(" Empresa Norte "), QStringLiteral("orvostock")),
            QStringLiteral("*Empresa_Norte_orvostock*.asv"));
  EXPECT_TRUE(FiltroCargasGuardadas("db", "x").endsWith(
      QStringLiteral("|Todas las cargas (*.asv)|*.asv|Todos los archivos (*.*)|*.*")));
  ventana_.tipo = QStringLiteral("IR");
  // Header, three lines to fill and an empty one at the end.
  grilla_.SetRows(5);
  const char* filas[][2] = {{"101", "3"}, {"BORRADO", "1"}, {"108", "-1"}};
  for (int i = 0; i < 3; ++i) {
    grilla_.SetTextMatrix(i + 1, col::Articulo, filas[i][0]);
    grilla_.SetTextMatrix(i + 1, col::Cantidad, filas[i][1]);
  }
  // Only the code that no longer exists is reported and its row removed, so 108 moves up to row 2.
  // A bad quantity is no reason to drop the line.
  EXPECT_EQ(RevalidaLineas(grilla_, validador_), QStringList{"BORRADO"});
  ASSERT_EQ(grilla_.Rows(), 4);
  EXPECT_EQ(celda(1, col::Descripcion), QStringLiteral("Tornillo autoperforante 8 x 1\""));
  EXPECT_EQ(celda(1, col::Cantidad), QStringLiteral("3"));
  EXPECT_EQ(celda(2, col::Articulo), QStringLiteral("108"));
  EXPECT_EQ(celda(2, col::Cantidad), QString());  // the refused quantity is not kept
}

TEST_F(EntradaRapidaTest, ImportacionConLaValidacionDeLaVentana) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  // With this layout 2012345012505 gives code 12345 and 01250 / 1000 = 1,25, which replaces the 1
  // written in the file.
  gTipoEAN = QStringLiteral("0CCCCCPPPPP");
  articulo(QStringLiteral("                    12345"), QStringLiteral("Queso"),
           QStringLiteral("   2"));
  ventana_.tipo = QStringLiteral("IR");
  const QString ruta = dir_.filePath(QStringLiteral("l.txt"));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("7790001000101\t5\n2012345012505\t1\nNOEXISTE\t2\n108\t-3\n");
  // Closed before the import because QFile buffers its writes; the reader could otherwise find the
  // file empty.
  f.close();
  ContextoImportacion c;
  c.grilla = &grilla_;
  c.validacion = &validador_;
  c.deposito = QStringLiteral("   1");
  const ResultadoImportacion r = ImportaLineas(ruta, c);
  EXPECT_EQ(celda(1, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(celda(1, col::Cantidad), QStringLiteral("5"));
  EXPECT_EQ(celda(2, col::Articulo), QStringLiteral("12345"));
  EXPECT_EQ(celda(2, col::Cantidad), QStringLiteral("1,25"));  // the scale's weight
  // Refused lines keep their place in the grid, marked as errors, so the rows still follow the
  // order of the file.
  EXPECT_EQ(celda(3, col::Descripcion), QStringLiteral("ERROR *******************"));
  EXPECT_EQ(celda(4, col::Articulo), QStringLiteral("108"));
  EXPECT_EQ(celda(4, col::Descripcion), QStringLiteral("ERROR *******************"));
  EXPECT_EQ(celda(4, col::Cantidad), QStringLiteral("0"));
  // Stops the test if the report is shorter, since at(3) needs that entry to exist.
  ASSERT_EQ(r.informe.size(), 8);
  EXPECT_EQ(
      r.informe.at(3),
      QStringLiteral("Error cantidad: 108  // La cantidad -3 no es valida para el articulo /"));
  // Two of the four lines count as read, and 6 is the sum of the file's 5 and 1, not of the 5 and
  // 1,25 in the grid.
  EXPECT_EQ(r.informe.last(), QStringLiteral("LEIDOS: 2 Suma Cantidad: 6"));
}

}  // namespace
