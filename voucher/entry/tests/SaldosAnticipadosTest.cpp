#include "voucher/entry/SaldosAnticipados.h"

#include "platform/ado/ReadMemory.h"
#include "platform/grid/FlexGrid.h"
#include "platform/tsql/Collation.h"
#include "stock/ColumnasGrilla.h"
#include "stock/SaldosStock.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/InfoStock.h"

#include <sqlite3.h>

#include <QFile>

namespace {

namespace col = stock::col;

class SaldosAnticipadosTest : public BaseEntrada {
 protected:
  // Another station moves stock: a connection of its own on the file.
  void otraEstacion(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(dir_.filePath(QStringLiteral("demo.db"))).constData(), &db),
        SQLITE_OK);
    tsql::registerCollation(db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  static QString saldo(const char* deposito, const char* articulo, const char* unidad) {
    vb::Currency s = vb::Currency::fromString(QStringLiteral("-99"));
    SaldoLinea(QString::fromLatin1(deposito), QString::fromLatin1(articulo),
               QString::fromLatin1(unidad), s);
    return s.toString();
  }
  static QString control(const char* deposito, const char* articulo, const char* unidad) {
    vb::Currency s = vb::Currency::fromString(QStringLiteral("-99"));
    ControlStock(QString::fromLatin1(deposito), QString::fromLatin1(articulo),
                 QString::fromLatin1(unidad), s);
    return s.toString();
  }
};

}  // namespace

// Read ahead for the header's warehouse, each balance is the one ControlStock reads: in the
// stock unit, in a unit of an equivalence, none at all. Another station's movement is not
// seen until the pass ends or writes; a warehouse, article or blank asked for that was not
// read ahead is read as ever.
TEST_F(SaldosAnticipadosTest, CadaSaldoEsElQueLeeControlStock) {
  struct Caso {
    const char *deposito, *articulo, *unidad;
  } const leidos[] = {{"1", "101", "1"}, {"   1", "101", "3"}, {"1", "106", "2"}, {"1", "108", "1"},
                      {"1", "103", "1"}, {"1", "107", "1"},    {"1", "101", "9"}};
  QStringList antes;
  for (const Caso& c : leidos) antes << control(c.deposito, c.articulo, c.unidad);
  ASSERT_EQ(antes[0], QStringLiteral("2000"));
  ASSERT_EQ(antes[1], QStringLiteral("20"));
  const char* mueve = "UPDATE ZX_ALMACEN SET Cantidad = Cantidad + 1, CantidadUD = CantidadUD + 1";
  {
    const ado::ReadMemory pasada({}, {});
    AnticipaSaldos(QStringLiteral("1"),
                   {QStringLiteral("                      101"), QStringLiteral("106"),
                    QStringLiteral("108"), QStringLiteral("103"), QStringLiteral("107")});
    otraEstacion(mueve);
    for (size_t i = 0; i < std::size(leidos); ++i) {
      const Caso& c = leidos[i];
      EXPECT_EQ(saldo(c.deposito, c.articulo, c.unidad), antes[qsizetype(i)]) << c.articulo;
    }
    EXPECT_EQ(saldo("2", "101", "1"), QStringLiteral("501"));  // another warehouse
    EXPECT_EQ(saldo("1", "105", "1"), control("1", "105", "1"));
    EXPECT_EQ(saldo("1", " ", "1"), QStringLiteral("-99"));
    ejecuta("UPDATE V_TA_DEPOSITO SET Descripcion = Descripcion WHERE 1 = 0");
    EXPECT_EQ(saldo("1", "101", "1"), QStringLiteral("2001"));  // the pass wrote
  }
  AnticipaSaldos(QStringLiteral("1"), {QStringLiteral("108")});  // no pass: nothing kept
  otraEstacion(mueve);
  EXPECT_EQ(saldo("1", "108", "1"), QStringLiteral("3002"));
}

// Only the articles with stock rows at the warehouse are read from the view: rows that hold
// the code in other letters or with a trailing blank count, and an article whose rows are
// annulled or at another warehouse has none, even when another station moves it later.
TEST_F(SaldosAnticipadosTest, LasFilasEnOtraFormaCuentanYLasDemasNoTienenSaldo) {
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('MIXTO-A', 'a', '   1'), ('ANULADO-B', 'b', '   1'), ('OTRO-C', 'c', '   1')");
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
      "('mixto-a ', '   1', '   3', 10)");
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, Cantidad, "
      "CantidadUD, Anulado) VALUES ('IR', '0001000000099', 1, '   1', 'mixto-a ', 7, 7, 0), "
      "('IR', '0001000000099', 2, '   1 ', 'MIXTO-A', 5, 5, NULL), "
      "('IR', '0001000000099', 3, '   1', 'ANULADO-B', 4, 4, 1), "
      "('IR', '0001000000099', 4, '   2', 'OTRO-C', 3, 3, 0)");
  struct Caso {
    const char *articulo, *unidad, *saldo;
  } const casos[] = {{"MIXTO-A", "1", "12"},  {"MIXTO-A", "3", "120"}, {"mixto-a", "1", "12"},
                     {"ANULADO-B", "1", "0"}, {"OTRO-C", "1", "0"},    {"108", "1", "3000"}};
  for (const Caso& c : casos)
    ASSERT_EQ(control("1", c.articulo, c.unidad), QString::fromLatin1(c.saldo)) << c.articulo;
  const ado::ReadMemory pasada({}, {});
  AnticipaSaldos(QStringLiteral("1"), {QStringLiteral("MIXTO-A"), QStringLiteral("ANULADO-B"),
                                       QStringLiteral("OTRO-C"), QStringLiteral("108")});
  otraEstacion(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, Cantidad, "
      "CantidadUD) VALUES ('IR', '0001000000098', 1, '   1', 'OTRO-C', 9, 9), "
      "('IR', '0001000000098', 2, '   1', '                      108', 1, 1)");
  for (const Caso& c : casos)
    EXPECT_EQ(saldo("1", c.articulo, c.unidad), QString::fromLatin1(c.saldo)) << c.articulo;
}

// The warehouse limits of a stretch: each line reads the row its own query would read (or
// none), and another station's change is not seen while the pass writes nothing.
TEST_F(SaldosAnticipadosTest, LosLimitesDelDepositoSonLosDeSuConsulta) {
  ejecuta(
      "UPDATE V_TA_DEPOSITO_MM SET Minimo = 5, Maximo = 20 WHERE IdArticulo = "
      "'                      101' AND IdDeposito = '   1'");
  grid::FlexGrid g;
  g.SetCols(120);
  g.SetRows(2);
  auto limites = [&](const char* articulo) {
    g.SetTextMatrix(1, col::Articulo, QString::fromLatin1(articulo));
    g.SetTextMatrix(1, vgrid::col::PuntoPedido, QString());
    g.SetTextMatrix(1, vgrid::col::PuntoMaximo, QString());
    g.SetCurrentCell(1, col::Cantidad);
    vgrid::CargaMinimoMaximo(g, false, QStringLiteral("1"), vgrid::ColoresStock{});
    return g.TextMatrix(1, vgrid::col::PuntoPedido) + QLatin1Char('/') +
           g.TextMatrix(1, vgrid::col::PuntoMaximo);
  };
  const QString de101 = limites("101"), de108 = limites("108");
  ASSERT_EQ(de101, QStringLiteral("5/20"));
  const ado::ReadMemory pasada({}, {});
  vgrid::AnticipaMinimoMaximo(QStringLiteral("1"), {QStringLiteral("101"), QStringLiteral("108")});
  otraEstacion(
      "UPDATE V_TA_DEPOSITO_MM SET Minimo = 7, Maximo = 9; INSERT OR IGNORE INTO "
      "V_TA_DEPOSITO_MM (IdArticulo, IdDeposito, Minimo, Maximo) VALUES "
      "('                      108', '   1', 3, 4)");
  EXPECT_EQ(limites("101"), de101);
  EXPECT_EQ(limites("108"), de108);
  EXPECT_EQ(limites("105"), QStringLiteral("7/9"));  // not read ahead
  ejecuta("UPDATE V_TA_DEPOSITO SET Descripcion = Descripcion WHERE 1 = 0");
  EXPECT_EQ(limites("101"), QStringLiteral("7/9"));
}
