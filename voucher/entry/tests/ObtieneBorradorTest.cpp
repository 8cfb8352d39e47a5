#include "voucher/entry/ObtieneBorrador.h"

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
  EXPECT_EQ(x.lineas(), (QStringList{"101|2", "102|0", "103|1,5", "104|", "|"}));
  EXPECT_TRUE(v.pedidos.contains(QStringLiteral("IdArticulo=MAL")));
  EXPECT_FALSE(v.pedidos.contains(QStringLiteral("Cantidad=1")));
  EXPECT_EQ(x.carrito.TextMatrix(1, col::Articulo), QString());
}

TEST(ObtieneBorrador, ConModoLectorNoPisaLaLineaAnterior) {
  Grillas x{{"101", "2"}, {"102", "3"}};
  Validacion v;
  ObtieneBorrador(x.g, v, x.carrito, true);
  EXPECT_EQ(x.lineas(), (QStringList{"101|2", "102|3"}));
}

}  // namespace
