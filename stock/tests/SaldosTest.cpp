// Balances after a sequence of vouchers, lot allocation, unit equivalences and bills of
// materials on the demo database.

#include "stock/tests/BaseStock.h"

#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Equivalencias.h"
#include "stock/LiteralStock.h"
#include "stock/LotesStock.h"
#include "stock/SaldosStock.h"

namespace c = stock::col;
using vb::Currency;

namespace {
// Reads amounts with a decimal comma, so "20,06" is twenty and six hundredths.
Currency D(const char* texto) { return Currency::fromString(QString::fromLatin1(texto)); }
// Separates lot and series within an entry; with nothing before it, as in kPar + "SN-0002", the
// entry is a series without a lot.
const QString kPar = QString(QChar(0xFF));
}  // namespace

// Builds balances through real vouchers: lines go into the grid, postea posts and saves them and
// empties the grid, and the balance routines then read what was stored.
class SaldosTest : public BaseStock {
 protected:
  // Hides the inherited postea, hence the qualified call inside. A failed ASSERT leaves this
  // helper but not the test that called it, so later balance checks can fail as a consequence.
  void postea(const QString& tc, const QString& numero) {
    auto p = parametros(tc, numero);
    ASSERT_TRUE(BaseStock::postea(p));
    ASSERT_TRUE(graba(p.SqlTemp));
    // Without this the next voucher would post these lines again.
    grilla_.SetRows(1);
  }
  // Unit and base unit are both 1, so CantidadUD equals the quantity and no conversion enters the
  // balance. The extra argument is the number of packages.
  void lineaSimple(const QString& articulo, const QString& cantidad, const QString& extra = {}) {
    linea({{c::Articulo, articulo},
           {c::Unidad, "1"},
           {c::Cantidad, cantidad},
           {c::IdUnidadBase, "1"},
           {c::CantidadUD, cantidad},
           {c::Costo, "1"},
           {c::Bultos, extra}});
  }
  // The result starts at -99 so that a ControlStock that left it untouched would not pass for a
  // balance of 0.
  Currency control(const QString& deposito, const QString& articulo, const QString& unidad) {
    Currency s = D("-99");
    ControlStock(deposito, articulo, unidad, s);
    return s;
  }
};

// Article 101 receives 10 and issues 4, so warehouse 1 goes from 2000 in the demo data to 2006.
// Annulling the issue brings back its 4 and gives 2010, without any new voucher.
TEST_F(SaldosTest, BalancesFollowTheVouchersAndSkipAnnulledRows) {
  lineaSimple("101", "10", "2");
  postea("IR", "000100000005X");
  lineaSimple("101", "4", "1");
  // Goes out in the same VS as the four pieces, so annulling that voucher later returns the series
  // too.
  linea({{c::Articulo, "102"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::PideSerie, "-1"},
         {c::NroLote, "|" + kPar + "SN-0002|"},
         {c::NroSerie, "|1|"},
         {c::Costo, "1"}});
  postea("VS", "000100000005X");
  // No quantity is given per lot, so the single lot takes the line's whole 8.
  linea({{c::Articulo, "103"},
         {c::Unidad, "4"},
         {c::Cantidad, "8"},
         {c::PideLote, "-1"},
         {c::NroLote, "|L-2026-05|"},
         {c::Costo, "1"}});
  postea("IR", "000100000006X");

  EXPECT_EQ(control("1", "101", "1"), Currency(2006));
  // An empty warehouse adds them all: the 2006 of warehouse 1 and 500 held elsewhere.
  EXPECT_EQ(control("", "101", "1"), Currency(2506));
  EXPECT_EQ(control("1", "101", "3"), D("20,06")) << "in boxes of 100";
  EXPECT_EQ(control("3", "101", "1"), Currency(0));
  // Packages are netted like quantities: 2 received less 1 issued. Once the issue is annulled the
  // count is 2 again.
  EXPECT_EQ(ObtieneCantidadBultos("101", "1"), 1);

  ejecuta("UPDATE ZX_ALMACEN SET Anulado = 1 WHERE TC = 'VS'");
  EXPECT_EQ(control("1", "101", "1"), Currency(2010));
  EXPECT_EQ(ObtieneCantidadBultos("101", "1"), 2);

  ClsCmnCptes clase;
  // Has to be a variable, because ObtieneStock can write the warehouse it used back into it.
  QString deposito = "1";
  EXPECT_EQ(clase.ObtieneStock("103", deposito, "L-2026-05"), Currency(8));
  EXPECT_EQ(clase.ObtieneStockLOTE("103", "1", "L-2026-01"), Currency(40));
  EXPECT_EQ(clase.ObtieneStockLOTE("101", "1", ""), Currency(2010)) << "stock without lot";
  EXPECT_EQ(clase.ObtieneStock("102", deposito, "", "SN-0002"), Currency(1)) << "issue annulled";
  EXPECT_EQ(clase.ObtieneStock("102", deposito), Currency(3)) << "series without lot only";
  // "Ignorar" is a marker and not a code. The call replaces it with the warehouse and unit it
  // settled on, padded to four characters, and the balance is that of warehouse 1 alone: 2010, not
  // 2510.
  QString ignorar = "Ignorar", unidad = "Ignorar";
  EXPECT_EQ(clase.ObtieneStock("101", ignorar, "Ignorar", "Ignorar", "Ignorar", &unidad),
            Currency(2010));
  EXPECT_EQ(ignorar, "   1");
  EXPECT_EQ(unidad, "   1");
  Currency base, cajas;
  // One call fills both balances: 2010 in unit 1 and 2010 / 100 = 20,1 in unit 3.
  clase.ObtieneStockxEquiv("1", "101", "1", "3", base, cajas);
  EXPECT_EQ(base, Currency(2010));
  EXPECT_EQ(cajas, D("20,1"));

  // With this global switch on, the same query with unit 9 gives the unconverted total, 2010 +
  // 500.
  gUsaStockUdKg = true;
  EXPECT_EQ(control("", "101", "9"), Currency(2510)) << "every warehouse, whatever the unit";
}

// An article the master lacks: the per-unit balance finds no unit and gives 0 without a
// box; the lot-and-series balance cannot read its flags and reports it under its own name.
TEST_F(SaldosTest, BalanceOfAnArticleTheMasterLacks) {
  ClsCmnCptes clase;
  QString deposito = "Ignorar", unidad = "Ignorar";
  // The warehouse is still filled in although the article is unknown, whereas the unit stays
  // blank.
  EXPECT_EQ(clase.ObtieneStock("999", deposito, "Ignorar", "Ignorar", "Ignorar", &unidad),
            Currency(0));
  EXPECT_EQ(deposito, "   1");
  EXPECT_TRUE(unidad.trimmed().isEmpty()) << unidad.toStdString();
  EXPECT_TRUE(cajas_->shown().isEmpty());

  cajas_->expectMsgBox(3, "Ha ocurrido");
  deposito = "1";
  // Naming a lot is what takes the call to the balance that needs the article's flags. The deposit
  // is set again first because the earlier call overwrote it.
  EXPECT_THROW(clase.ObtieneStock("999", deposito, "L-1"), stock::ErrorInformado);
  // No box had been shown before, so the single one here comes from this call.
  ASSERT_EQ(cajas_->shown().size(), 1);
  EXPECT_TRUE(cajas_->shown()[0].title.contains("ObtieneStock"))
      << cajas_->shown()[0].title.toStdString();
}

// Lot 2 is stored before lot 1, so the order of the result cannot come from the order of
// insertion. Z-0 has a balance of -1 and is not offered.
TEST_F(SaldosTest, LotsAreTakenLowestNumberFirst) {
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, "
      "NroLote, Cantidad, CantidadUD) VALUES "
      "('AJP', '000100000009X', 1, '   3', '                      103', "
      "'                        2', 10, 10),"
      "('AJP', '000100000009X', 2, '   3', '                      103', "
      "'                        1', 5, 5),"
      "('AJP', '000100000009X', 3, '   3', '                      103', 'Z-0', -1, -1)");
  struct Caso {
    const char* cantidad;
    QList<QPair<QString, int>> esperado;
  };
  // Each lot gives up to its balance before the next is used: 8 takes 5 from lot 1 and 3 from lot
  // 2. Asking for 15 uses up both with no extra entry; 20 leaves 5 over, returned in an entry
  // without a lot. A negative quantity goes whole to the first lot and is not split.
  const QList<Caso> casos = {
      {"8", {{"1", 5}, {"2", 3}}},
      {"15", {{"1", 5}, {"2", 10}}},
      {"20", {{"1", 5}, {"2", 10}, {"", 5}}},
      {"-4", {{"1", -4}}},
  };
  for (const Caso& k : casos) {
    QList<LoteAsignado> lotes;
    EXPECT_TRUE(ArticuloTieneLotes("103", "3", lotes, D(k.cantidad)));
    ASSERT_EQ(lotes.size(), k.esperado.size()) << k.cantidad;
    for (qsizetype i = 0; i < lotes.size(); ++i) {
      EXPECT_EQ(lotes[i].NroLote.trimmed(), k.esperado[i].first) << k.cantidad;
      EXPECT_EQ(lotes[i].Cantidad, Currency(k.esperado[i].second)) << k.cantidad;
    }
  }
  QList<LoteAsignado> sinLotes;
  // False does not mean an empty list: an article without lots returns one entry with the whole
  // quantity.
  EXPECT_FALSE(ArticuloTieneLotes("101", "1", sinLotes, D("8")));
  ASSERT_EQ(sinLotes.size(), 1);
  EXPECT_EQ(sinLotes[0].Cantidad, Currency(8));
  // The list is filled beforehand to show that this warehouse value returns false and leaves the
  // caller's entries alone, neither cleared nor added to.
  QList<LoteAsignado> intacto = {{"X", "", Currency(1)}};
  EXPECT_FALSE(ArticuloTieneLotes("103", "eldelgrid", intacto, D("8")));
  EXPECT_EQ(intacto.size(), 1);
}

// The answer is a coefficient plus an operator. Going from 3 to 1 multiplies by 100; with the
// units swapped the same stored row serves and the operator becomes a division.
TEST_F(SaldosTest, EquivalencesDirectAndThroughTheArticlesOwnUnit) {
  // base is read and written: an empty one is replaced by the article's own unit, so it must be
  // set again before a call that needs a particular unit.
  QString op, base = "1";
  Currency coef;
  bool sinBase = false;
  EXPECT_TRUE(IdArticuloTieneEquivalencias("101", "3", op, base, coef, sinBase));
  EXPECT_EQ(op, "*");
  EXPECT_EQ(coef, Currency(100));
  base = "3";
  EXPECT_TRUE(IdArticuloTieneEquivalencias("101", "1", op, base, coef, sinBase));
  EXPECT_EQ(op, "/");
  base.clear();
  EXPECT_TRUE(IdArticuloTieneEquivalencias("101", "3", op, base, coef, sinBase));
  EXPECT_EQ(base, "1") << "the base unit comes from the article";

  EXPECT_EQ(ConvierteAUnidad("101", "3", Currency(2), "1"), Currency(200));
  EXPECT_EQ(ConvierteAUnidad("101", "1", Currency(30), "3"), D("0,3"));
  // The arguments run the other way round from ConvierteAUnidad: first the wanted unit, then the
  // quantity and the unit it is in. Two of unit 3 make 200 of unit 1.
  EXPECT_EQ(ConvierteDesdeUnidad("101", "1", 2, "3"), 200);
  // Without an equivalence the two conversions differ: this one gives 0, while
  // ConvierteDesdeUnidad returns the quantity unchanged. Swapping one for the other changes what a
  // caller sees for a missing row.
  EXPECT_EQ(ConvierteAUnidad("101", "1", Currency(5), "4"), Currency(0)) << "no row";
  EXPECT_EQ(ConvierteDesdeUnidad("101", "4", 5, "1"), 5) << "no row";
  EXPECT_EQ(AplicaEquivalencia(Currency(2), "*", 12), Currency(24));
  // The quotient is kept to the four decimals of Currency.
  EXPECT_EQ(AplicaEquivalencia(Currency(1), "/", 3), D("0,3333"));

  // A coefficient finer than four decimals is applied as stored: a piece weighs 0.00125 kg.
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
      "('                      101', '   1', '   2', 0.00125)");
  // Rounding the coefficient to four decimals first would give 1,2 or 1,3 instead of 1,25.
  EXPECT_EQ(ConvierteAUnidad("101", "1", Currency(1000), "2"), D("1,25"));
  EXPECT_EQ(AplicaEquivalencia(Currency(1000), "*", 0.00125), D("1,25"));

  // One piece is 0.1 bag and one kilogram 0.5 bag: 2 kilograms are 10 pieces.
  ejecuta("INSERT INTO V_TA_UNIDAD (IdUnidad, DESCRIPCION, UD) VALUES ('   9', 'Bolsa', 'BOL')");
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('                      109', 'Harina', '   9')");
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
      "('                      109', '   1', '   9', 0.1), "
      "('                      109', '   2', '   9', 0.5)");
  base = "1";
  // No row joins units 2 and 1 directly. Both reach unit 9, the article's own, so the coefficient
  // is 0.5 / 0.1 = 5.
  EXPECT_TRUE(IdArticuloTieneEquivalencias("109", "2", op, base, coef, sinBase));
  EXPECT_EQ(op, "*");
  EXPECT_EQ(coef, Currency(5));
  EXPECT_EQ(ConvierteDesdeUnidad("109", "1", 2, "2"), 10);
}

// The lifetime of a MemoriaEquivalencias object marks the run. While it lives, a coefficient once
// read is kept even if the table changes; when it is destroyed the next query reads the table
// again.
TEST_F(SaldosTest, EquivalencesRememberedForOneRunOnly) {
  auto coeficiente = [] {
    QString op, base = "1";
    Currency coef;
    bool sinBase = false;
    // -1 stands for no equivalence, so a failed lookup cannot be mistaken for any of the
    // coefficients used here.
    if (!IdArticuloTieneEquivalencias("101", "3", op, base, coef, sinBase)) return Currency(-1);
    return coef;
  };
  auto cambia = [this](const char* valor) {
    ejecuta(QStringLiteral("UPDATE S_TA_EQUIV SET Coeficiente = %1 WHERE IdArticulo = "
                           "'                      101' AND IDUNIDAD = '   3'")
                .arg(QLatin1String(valor)));
  };
  {
    // The object needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement and the run with it.
    const MemoriaEquivalencias run;
    EXPECT_EQ(coeficiente(), Currency(100));
    EXPECT_EQ(ConvierteAUnidad("101", "3", Currency(2), "1"), Currency(200));
    EXPECT_EQ(ConvierteAUnidad(" 101", "1", Currency(5), "4"), Currency(0)) << "no row";
    cambia("50");
    EXPECT_EQ(coeficiente(), Currency(100)) << "read once in the run";
  }
  EXPECT_EQ(coeficiente(), Currency(50)) << "no memory outside a run";
  cambia("25");
  const MemoriaEquivalencias siguiente;
  EXPECT_EQ(coeficiente(), Currency(25)) << "a new run reads the table again";
}

// Read ahead for many articles at once, each article is answered as its own read would
// answer it, and nothing is asked again in the run.
TEST_F(SaldosTest, EquivalencesReadAheadAnswerAsEachArticlesRead) {
  // Declared before the read-ahead, because what is read is kept for the life of the run.
  const MemoriaEquivalencias run;
  AnticipaEquivalencias({" 101", "999", ""});
  // Every stored coefficient becomes 7, so a second read of article 101 would show itself: 2 of
  // unit 3 would give 14 and not 200.
  ejecuta("UPDATE S_TA_EQUIV SET Coeficiente = 7");
  QString op, base = "1";
  Currency coef;
  bool sinBase = false;
  ASSERT_TRUE(IdArticuloTieneEquivalencias("101", "3", op, base, coef, sinBase));
  EXPECT_EQ(coef, Currency(100));
  EXPECT_EQ(op, "*");
  EXPECT_EQ(ConvierteAUnidad("101", "3", Currency(2), "1"), Currency(200));
  EXPECT_EQ(ConvierteAUnidad(" 101", "1", Currency(5), "4"), Currency(0)) << "no row";
  EXPECT_EQ(ConvierteDesdeUnidad("101", "1", 2, "3"), 200);
  // An article without rows, though read ahead, still gets the usual 0.
  EXPECT_EQ(ConvierteAUnidad("999", "1", Currency(5), "3"), Currency(0));
}

// Inside a run each conversion is the one outside it, whatever article the line before
// asked for: through the article's own unit to kilograms, without rows, in other letters.
TEST_F(SaldosTest, EquivalencesInARunAnswerAsOutsideIt) {
  // The article is stored as CAJA-x and its equivalence as caja-X with a trailing blank, so the
  // match has to ignore letter case and that blank, in a run as well as outside.
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('                      109', 'Harina', '   9'), ('CAJA-x', 'Caja', '   1')");
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
      "('                      109', '   1', '   9', 0.1), "
      "('                      109', '   2', '   9', 0.5), ('caja-X ', '   3', '   1', 12)");
  // Article 109 comes back after 108, and 101 after others, so an answer kept from the previous
  // article would show up as a difference.
  const struct {
    const char *articulo, *origen, *destino;
  } casos[] = {{"109", "1", "2"},    {"109", "2", "1"},    {"108", "1", "2"},  {"109", "1", "2"},
               {"CAJA-X", "3", "1"}, {"caja-x", "1", "3"}, {" 101", "3", "1"}, {"101", "1", "2"},
               {"999", "1", "2"},    {"101", "1", "3"}};
  auto todas = [&] {
    QStringList r;
    for (const auto& c : casos)
      r << ConvierteAUnidad(c.articulo, c.origen, Currency(6), c.destino).toString();
    return r;
  };
  // Taken before the run object exists, so these are the answers without memory.
  const QStringList fuera = todas();
  // Fixing four results by hand keeps the comparison from passing on equal but wrong answers: 6 /
  // 5 = 1,2, no row gives 0, 6 x 12 = 72 and 6 / 12 = 0,5.
  ASSERT_EQ((QStringList{fuera[0], fuera[2], fuera[4], fuera[5]}),
            (QStringList{"1,2", "0", "72", "0,5"}));
  const MemoriaEquivalencias run;
  EXPECT_EQ(todas(), fuera);
  // The same articles are now read ahead inside a run that has already answered for them, and the
  // answers must not change.
  AnticipaEquivalencias({"109", "108", "CAJA-X", "101"});
  EXPECT_EQ(todas(), fuera);
}

// The last argument set to true asks just whether there are materials: the result is true, but the
// list comes back empty, dropping the two entries left by the first call. A caller that needs the
// materials must pass false.
TEST_F(SaldosTest, BillOfMaterialsInTheDatabasesOrder) {
  QList<InsumoCantidad> insumos;
  EXPECT_TRUE(IdArticuloTieneInsumos(" 107", insumos, false));
  ASSERT_EQ(insumos.size(), 2);
  EXPECT_EQ(insumos[0].IdArticuloInsumo.trimmed(), "101");
  EXPECT_EQ(insumos[1].Cantidad, 10.0);
  EXPECT_TRUE(IdArticuloTieneInsumos("107", insumos, true));
  EXPECT_TRUE(insumos.isEmpty());
  EXPECT_FALSE(IdArticuloTieneInsumos("101", insumos, false));
}
