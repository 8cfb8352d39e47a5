#include "voucher/entry/ObtieneBorrador.h"

#include "platform/dialogs/ScriptedDialogs.h"
#include "stock/ColumnasGrilla.h"

#include <gtest/gtest.h>

namespace col = stock::col;

namespace {

// Refuses the article "MAL" and the quantity "9".
class Validacion : public ValidacionCampos {
 public:
  bool CampoValida(const QString& campo, const QString& texto, bool) override {
    pedidos << campo + QLatin1Char('=') + texto;
    return texto != QLatin1String("MAL") && texto != QLatin1String("9");
  }
  QStringList pedidos;
};

struct Grillas {
  stock::Grilla g, carrito;
  Grillas(std::initializer_list<std::pair<const char*, const char*>> filas) {
    g.SetCols(120);
    g.SetRows(2);
    carrito.SetCols(120);
    carrito.SetRows(1 + long(filas.size()));
    long r = 1;
    for (const auto& [codigo, cantidad] : filas) {
      carrito.SetTextMatrix(r, col::Articulo, QString::fromLatin1(codigo));
      carrito.SetTextMatrix(r++, col::Cantidad, QString::fromLatin1(cantidad));
    }
  }
  QStringList lineas() const {
    QStringList r;
    for (long f = 1; f < g.Rows(); ++f)
      r << g.TextMatrix(f, col::Articulo) + QLatin1Char('|') + g.TextMatrix(f, col::Cantidad);
    return r;
  }
};

TEST(ObtieneBorrador, CadaFilaDelCarritoEsUnaLineaValidada) {
  Grillas x{{"101", "2"}, {" ", "4"}, {"MAL", "1"}, {"102", "0"}, {"103", "1,5"}, {"104", "9"}};
  Validacion v;
  ObtieneBorrador(x.g, v, x.carrito, false);
  // the refused code keeps its line; the next article goes into a new one
  EXPECT_EQ(x.lineas(), (QStringList{"101|2", "MAL|1", "102|0", "103|1,5", "104|", "|"}));
  EXPECT_TRUE(v.pedidos.contains(QStringLiteral("IdArticulo=MAL")));
  EXPECT_FALSE(v.pedidos.contains(QStringLiteral("Cantidad=1")));
  EXPECT_EQ(x.carrito.TextMatrix(1, col::Articulo), QString());
}

TEST(ObtieneBorrador, ConModoLectorNoPisaLaLineaAnterior) {
  Grillas x{{"101", "2"}, {"102", "3"}};
  Validacion v;
  ObtieneBorrador(x.g, v, x.carrito, true);
  EXPECT_EQ(x.lineas(), (QStringList{"101|2", "102|3"}));
  // a refused code leaves no new line behind it: the next article takes its line
  Grillas y{{"101", "2"}, {"MAL", "1"}, {"102", "3"}, {"MAL", "4"}};
  ObtieneBorrador(y.g, v, y.carrito, true);
  EXPECT_EQ(y.lineas(), (QStringList{"101|2", "102|3", "MAL|4"}));
}

}  // namespace

// A fault goes to the standard error box under "Especial": ignoring it goes on with the next
// article and empties the cart; leaving keeps the lines entered and the cart as it is.
TEST(ObtieneBorrador, UnErrorVaALaCajaDeErroresComoEspecial) {
  dialogs::ScriptedDialogs cajas;
  Validacion v;
  Grillas x{{"101", "99999999999999999"}, {"102", "3"}};
  cajas.expectMsgBox(5);
  ObtieneBorrador(x.g, v, x.carrito, false);
  cajas.verify();
  ASSERT_EQ(cajas.shown().size(), 1);
  EXPECT_TRUE(cajas.shown()[0].title.endsWith(QStringLiteral(" - Especial Aviso al operador!!! ")))
      << cajas.shown()[0].title.toStdString();
  EXPECT_EQ(x.lineas(), (QStringList{"102|3", "|"}));
  EXPECT_EQ(x.carrito.TextMatrix(2, col::Articulo), QString());

  Grillas y{{"101", "2"}, {"102", "99999999999999999"}, {"103", "1"}};
  cajas.expectMsgBox(3);
  ObtieneBorrador(y.g, v, y.carrito, false);
  cajas.verify();
  EXPECT_EQ(y.lineas(), (QStringList{"101|2", "|"}));
  EXPECT_EQ(y.carrito.TextMatrix(3, col::Articulo), QStringLiteral("103"));
}
