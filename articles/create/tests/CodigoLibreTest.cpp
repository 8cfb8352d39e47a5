// The next free article code on a fresh database: the highest numbered code, its width, the
// gaps, and the candidates that another alignment or a barcode already has.

#include "articles/create/CodigoLibre.h"
#include "articles/create/tests/BaseAlta.h"

namespace {

QString P(const char* codigo) { return QString::fromLatin1(codigo).rightJustified(25); }

class CodigoLibreBase : public BaseAlta {};

TEST_F(CodigoLibreBase, ElMayorNumeradoMasUnoConSuAncho) {
  struct Caso {
    QStringList codigos;
    const char* siguiente;
  };
  const Caso casos[] = {
      {{}, "1"},
      {{P("00099"), P("7")}, "00100"},
      {{P("99"), P("12")}, "100"},
      {{P("1e5"), P("40")}, "41"},             // not a number for the database's MAX
      {{QStringLiteral("ABC"), P("8")}, "9"},  // codes not right-aligned take no part
  };
  int n = 0;
  for (const Caso& c : casos) {
    ejecuta("DELETE FROM V_MA_ARTICULOS");
    for (const QString& codigo : c.codigos) articulo(codigo, QStringLiteral("A%1").arg(++n));
    EXPECT_EQ(SiguienteCodigoArticulo(), P(c.siguiente)) << c.siguiente;
  }
}

// 124 is free right-aligned but taken left-aligned: the lowest gap after the first numbered
// code is taken instead.
TEST_F(CodigoLibreBase, UnCodigoTomadoEnOtraAlineacionLlevaAlHueco) {
  for (const char* c : {"2", "3", "5", "123"}) articulo(P(c), QString::fromLatin1(c));
  articulo(QStringLiteral("124"), QStringLiteral("izquierda"));
  QStringList vistos;
  EXPECT_EQ(SiguienteCodigoArticulo([&](const QString& t) { vistos << t; }), P("4"));
}

// Every candidate is taken by left-aligned codes above the highest numbered one: the search
// walks on and ends.
TEST_F(CodigoLibreBase, LaBusquedaTerminaSinNadaArriba) {
  articulo(P("5"), QStringLiteral("cinco"));
  for (const char* c : {"6", "7", "8"}) articulo(QString::fromLatin1(c), QString::fromLatin1(c));
  EXPECT_EQ(SiguienteCodigoArticulo(), P("9"));
}

TEST_F(CodigoLibreBase, UnCandidatoQueEsCodigoDeBarrasSeRechaza) {
  articulo(P("41"), QStringLiteral("cuarenta y uno"), P("42"));
  QString tomado;
  EXPECT_EQ(SiguienteCodigoArticulo({}, &tomado), QString());
  EXPECT_EQ(tomado, P("42"));
}

// The gap (4) is a barcode: the code goes past the highest code of the whole table (6, not
// right-aligned), and is not refused.
TEST_F(CodigoLibreBase, UnHuecoQueEsCodigoDeBarrasPasaAlMayorDeTodos) {
  for (const char* c : {"2", "3", "5"}) articulo(P(c), QString::fromLatin1(c));
  articulo(QStringLiteral("6"), QStringLiteral("izquierda"), P("4"));
  EXPECT_EQ(SiguienteCodigoArticulo(), P("7"));
}

TEST_F(CodigoLibreBase, PrimerCodigoLibreDespuesDelPrimero) {
  for (const char* c : {"2", "3", "5", "6"}) articulo(P(c), QString::fromLatin1(c));
  QString codigo = QStringLiteral("x");
  BuscaPrimerCodigoLibre(codigo);
  EXPECT_EQ(codigo, QStringLiteral("4"));
  ejecuta("DELETE FROM V_MA_ARTICULOS");
  for (const char* c : {"2", "3", "4"}) articulo(P(c), QString::fromLatin1(c));
  BuscaPrimerCodigoLibre(codigo);
  EXPECT_EQ(codigo, QStringLiteral("5"));
  ejecuta("DELETE FROM V_MA_ARTICULOS");
  codigo = QStringLiteral("x");
  BuscaPrimerCodigoLibre(codigo);
  EXPECT_EQ(codigo, QStringLiteral("x"));
}

}  // namespace
