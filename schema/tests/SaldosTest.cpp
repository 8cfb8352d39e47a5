/*
 * Checks that the stock balance views answer as plain GROUP BY queries over ZX_ALMACEN do. The
 * fixture creates those queries as temporary g_ views beside the schema's own, then loads either a
 * small set of awkward rows or the demo company. Both forms read the same tables when queried, so
 * a test can write, compare, write again and compare again. Some answers are also pinned as
 * literals, and the last test reads query plans to see that one article's balance does not scan
 * the stock table.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include "schema/tests/EsquemaEnMemoria.h"

// Lets gtest print a QString as quoted text when a comparison fails. gtest finds it by
// argument-dependent lookup, so it has to stand in QString's own global namespace, outside the
// unnamed one below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The balance views as they were, grouping ZX_ALMACEN: the answers the new ones must give.
const char* kVistasAgrupadas = R"(
CREATE TEMP VIEW g_SERIES_Y_LOTES AS
SELECT IdArticulo AS IDARTICULO, IdDeposito, NroLote, NroSerie, IdPosicion,
       SUM(COALESCE(CantidadUD, Cantidad)) AS CANTIDAD
FROM ZX_ALMACEN WHERE COALESCE(Anulado, 0) = 0
GROUP BY IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion;
CREATE TEMP VIEW g_STOCK_UDKG AS
SELECT IdArticulo AS IDARTICULO, IdDeposito AS IDDEPOSITO,
       SUM(COALESCE(CantidadUD, Cantidad)) AS CantidadUd, SUM(CANT_KG) AS CantidadKg
FROM ZX_ALMACEN WHERE COALESCE(Anulado, 0) = 0
GROUP BY IdArticulo, IdDeposito;
CREATE TEMP VIEW g_SALDOS_UNIDADES AS
SELECT s.IDARTICULO, COALESCE(a.IdUnidad, '') AS EQUIVALENCIA, s.IDDEPOSITO, s.CantidadUd AS STOCK
FROM g_STOCK_UDKG s LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = s.IDARTICULO
UNION ALL
SELECT s.IDARTICULO, e.IDUNIDAD_EQUIV, s.IDDEPOSITO, s.CantidadUd * e.Coeficiente
FROM g_STOCK_UDKG s JOIN V_MA_ARTICULOS a ON a.IDARTICULO = s.IDARTICULO
JOIN S_TA_EQUIV e ON e.IdArticulo = s.IDARTICULO AND e.IDUNIDAD = a.IdUnidad
     AND e.IDUNIDAD_EQUIV <> a.IdUnidad
UNION ALL
SELECT s.IDARTICULO, e.IDUNIDAD, s.IDDEPOSITO,
       CASE WHEN COALESCE(e.Coeficiente, 0) = 0 THEN NULL ELSE s.CantidadUd / e.Coeficiente END
FROM g_STOCK_UDKG s JOIN V_MA_ARTICULOS a ON a.IDARTICULO = s.IDARTICULO
JOIN S_TA_EQUIV e ON e.IdArticulo = s.IDARTICULO AND e.IDUNIDAD_EQUIV = a.IdUnidad
     AND e.IDUNIDAD <> a.IdUnidad;
CREATE TEMP VIEW g_MA_ARTICULOS AS
SELECT a.IDARTICULO, s.IDDEPOSITO AS Deposito, COALESCE(s.CantidadUd, 0) AS Stock
FROM V_MA_ARTICULOS a LEFT JOIN g_STOCK_UDKG s ON s.IDARTICULO = a.IDARTICULO;
CREATE TEMP VIEW g_SALDOSLAYOUT AS
SELECT z.IdDeposito AS IDDEPOSITO, NULLIF(z.IdPosicion, '') COLLATE TSQL AS idposicion,
       z.IdArticulo AS IDarticulo, NULLIF(z.NroLote, '') COLLATE TSQL AS nrolote,
       COALESCE(z.IdUnidadBase, a.IdUnidad) AS idunidadBASE, a.IdRubro AS idRubro,
       SUM(COALESCE(z.CantidadUD, z.Cantidad)) AS saldo
FROM ZX_ALMACEN z LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = z.IdArticulo
WHERE COALESCE(z.Anulado, 0) = 0
GROUP BY z.IdDeposito, NULLIF(z.IdPosicion, '') COLLATE TSQL, z.IdArticulo,
         NULLIF(z.NroLote, '') COLLATE TSQL, COALESCE(z.IdUnidadBase, a.IdUnidad), a.IdRubro;
CREATE TEMP VIEW g_ZX_Almacen_Cons AS
SELECT Tc_Origen AS TC, IdComprobante_Origen AS IDCOMPROBANTE, IdArticulo AS IDARTICULO,
       SUM(ABS(Cantidad)) AS CANTIDAD
FROM ZX_ALMACEN WHERE COALESCE(Anulado, 0) = 0 AND Tc_Origen IS NOT NULL
GROUP BY Tc_Origen, IdComprobante_Origen, IdArticulo;
)";

// Codes in several cases and with trailing blanks, Null keys, annulled rows (1, 0 and Null),
// lots, series, positions and units with equivalences.
const char* kFilas = R"(
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES
  ('                      101', 'Tornillo', '   1'), ('TUERCA-Ñ', 'Tuerca', '   2'),
  ('  sinmov', 'Nunca movido', '   1');
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
  ('                      101', '   3', '   1', 100), ('tuerca-ñ ', '   2', '   5', 0.5),
  ('TUERCA-Ñ', '   6', '   2', 0);
INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, NroSerie,
                        IdPosicion, Cantidad, CantidadUD, CANT_KG, Anulado) VALUES
  ('IR', '0001000000001', 1, '   1', '                      101', 'L1', NULL, '', 30, 30, 1.5, 0),
  ('IR', '0001000000001', 2, '   1', '                      101 ', 'l1 ', NULL, '', 20, NULL, 1, NULL),
  ('IR', '0001000000001', 3, '   2', '                      101', NULL, NULL, NULL, 5, 5, NULL, 0),
  ('IR', '0001000000001', 4, '   1', '                      101', 'L2', 'S1', 'A0101', 1, 1, 0, 1),
  ('IR', '0001000000001', 5, '   1', 'tuerca-ñ', NULL, 'S1', 'A0101', 1, 1, 0.25, 0),
  ('IR', '0001000000001', 6, '   1', 'TUERCA-Ñ  ', NULL, 's1', 'a0101 ', 1, 1, 0.25, 0),
  ('IR', '0001000000001', 7, '   1', 'Tuerca-ñ', NULL, 'S2', '', 1, 1, 0.25, 0),
  ('IR', '0001000000001', 8, NULL, 'Tuerca-ñ', NULL, NULL, NULL, 4, 4, 0, 0),
  ('IR', '0001000000001', 9, '   3', NULL, NULL, NULL, NULL, 2, 2, 0, 0),
  ('RM', '0001000000002', 1, '   1', '                      101', 'L1', NULL, '', -8, -8, -0.5, 0),
  ('RM', '0001000000002', 2, '   3', 'OTRO', 'L9', NULL, '', -3, -3, 0, 1);
INSERT INTO V_MA_ARTICULOS (IDARTICULO, IdUnidad, IdRubro) VALUES ('PINTURA', '   4', '  12');
INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, IdPosicion,
                        IdUnidadBase, Tc_Origen, IdComprobante_Origen, Cantidad, Anulado) VALUES
  ('RM', '0001000000003', 1, '   1', 'PINTURA', 'B0202', NULL, 'NP', '000100000001X', -2, 0),
  ('RM', '0001000000003', 2, '   1', 'pintura ', 'b0202', '   4', 'np ', '000100000001x', -3, 0),
  ('RM', '0001000000003', 3, '   1', 'PINTURA', 'B0202', '   7', 'NP', '000100000001X', -1, 0),
  ('RM', '0001000000003', 4, '   1', 'PINTURA', 'B0202', NULL, 'NP', '000100000002X', 5, 1),
  ('RM', '0001000000003', 5, '   2', 'SINFICHA', 'C0101', NULL, 'OC', '000100000001X', 4, NULL);
)";

// Writes that move the pairs: annul and restore, move a row to another article and warehouse,
// delete the last row of a pair.
const char* kCambios = R"(
UPDATE ZX_ALMACEN SET Anulado = 1 WHERE TC = 'RM' AND Secuencia = 1;
UPDATE ZX_ALMACEN SET Anulado = 0 WHERE TC = 'rm ' AND Secuencia = 1;
UPDATE ZX_ALMACEN SET Anulado = 0 WHERE TC = 'RM' AND Secuencia = 2;
UPDATE ZX_ALMACEN SET IdArticulo = 'otro', IdDeposito = '   2' WHERE Secuencia = 7 AND TC = 'IR';
DELETE FROM ZX_ALMACEN WHERE TC = 'IR' AND Secuencia = 9;
UPDATE ZX_ALMACEN SET Cantidad = 7, CantidadUD = 7 WHERE TC = 'IR' AND Secuencia = 3;
)";

// The demo company, or the rows above on an empty database.
class Saldos : public EsquemaEnMemoria {
 protected:
  // The base comes first because it opens db and creates the session whose TSQL collation the
  // grouped views name. The temporary views belong to this connection and go when TearDown closes
  // it.
  void SetUp() override {
    EsquemaEnMemoria::SetUp();
    // An ASSERT in the base SetUp returns only from that function, so without this check the
    // statements below would run on a database that failed to open or has no schema.
    if (HasFatalFailure()) return;
    exec(kVistasAgrupadas);
    // The demo brings its own stock; kFilas is for the database without it, and the literals
    // pinned in the tests count on those rows alone.
    if (!conDemo()) exec(kFilas);
  }
  // Runs a whole script and stops at its first error. The ASSERT leaves only this helper: the test
  // is marked as failed, but the caller goes on to its next line.
  void exec(const char* sql) {
    char* msg = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << msg;
  }
  // The rows of one view missing from the other, keys compared as the server does (IS under
  // the columns' collation TSQL), both ways; 0 when both hold the same rows.
  void mismasFilas(const char* vista, const char* grupo, const QStringList& columnas) {
    QStringList iguales;
    // For Deposito and Stock this gives "n.Deposito IS o.Deposito AND n.Stock IS o.Stock". With =
    // a row holding a Null lot, series or warehouse would match nothing and be reported as
    // missing.
    for (const QString& c : columnas) iguales << QStringLiteral("n.%1 IS o.%1").arg(c);
    // %1 is the view whose rows are taken, %2 the one searched and %3 the condition; swapping the
    // first two gives the opposite direction.
    const QString faltan = QStringLiteral(
        "SELECT count(*) FROM %1 o WHERE NOT EXISTS "
        "(SELECT 1 FROM %2 n WHERE %3)");
    const QString cond = iguales.join(QStringLiteral(" AND "));
    EXPECT_EQ(uno(faltan.arg(QString::fromUtf8(grupo), QString::fromUtf8(vista), cond)), "0")
        << vista << " lacks rows of the grouped view";
    EXPECT_EQ(uno(faltan.arg(QString::fromUtf8(vista), QString::fromUtf8(grupo), cond)), "0")
        << vista << " has rows the grouped view has not";
    // The searches above ignore repetition: a row given twice by one view and once by the other is
    // found both ways. The totals, 2 against 1, tell them apart.
    EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(vista))),
              uno(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(grupo))))
        << vista;
  }
  // Compares the six views row by row with their grouped forms. The g_ views hold no data and are
  // worked out from the current rows, so this can be called after any write. A new column in one
  // of these views is checked only once it is listed here and in its g_ view.
  void comparaTodo() {
    mismasFilas("STK_SERIES_Y_LOTES", "g_SERIES_Y_LOTES",
                {"IDARTICULO", "IdDeposito", "NroLote", "NroSerie", "IdPosicion", "CANTIDAD"});
    mismasFilas("STK_STOCK_UDKG", "g_STOCK_UDKG",
                {"IDARTICULO", "IDDEPOSITO", "CantidadUd", "CantidadKg"});
    mismasFilas("STK_SALDOS_UNIDADES", "g_SALDOS_UNIDADES",
                {"IDARTICULO", "EQUIVALENCIA", "IDDEPOSITO", "STOCK"});
    mismasFilas("STK_MA_ARTICULOS", "g_MA_ARTICULOS", {"IDARTICULO", "Deposito", "Stock"});
    mismasFilas(
        "AC_SALDOSLAYOUT", "g_SALDOSLAYOUT",
        {"IDDEPOSITO", "idposicion", "IDarticulo", "nrolote", "idunidadBASE", "idRubro", "saldo"});
    mismasFilas("VT_ZX_Almacen_Cons", "g_ZX_Almacen_Cons",
                {"TC", "IDCOMPROBANTE", "IDARTICULO", "CANTIDAD"});
  }
  // One balance read as the program reads it, from the view and from its grouped form.
  void mismoSaldo(const char* consulta, const char* vista, const char* grupo) {
    // Only the first column of the first row is compared, so a query should give one row, an
    // aggregate, or rows that share the same value; otherwise row order could decide the result.
    const QString q = QString::fromUtf8(consulta);
    EXPECT_EQ(uno(q.arg(QString::fromUtf8(vista))), uno(q.arg(QString::fromUtf8(grupo))))
        << consulta << " on " << vista;
  }
  // Filters the views as well as reading them whole, since a condition on a view can take another
  // path through its joins and collations. The literals fit kFilas: '  SINMOV' has no stock rows,
  // so the grouped form gives it one row with a Null warehouse and stock 0, read as "1/0". Unit '
  // 6' has coefficient 0, which gives Null instead of a division.
  void comparaConsultas() {
    struct Caso {
      const char* consulta;  // %1: the view
      const char* vista;
      const char* grupo;
    } casos[] = {
        {"SELECT CANTIDAD FROM %1 WHERE IdDeposito='   1' AND NroLote='L1'", "STK_SERIES_Y_LOTES",
         "g_SERIES_Y_LOTES"},
        {"SELECT SUM(CANTIDAD) FROM %1 WHERE IDARTICULO='                      101  ' AND "
         "IdDeposito = '1   ' ",
         "STK_SERIES_Y_LOTES", "g_SERIES_Y_LOTES"},
        {"SELECT SUM(CANTIDAD) FROM %1 WHERE IDARTICULO='TUERCA-ñ' AND NroSerie = 's1' AND "
         "IdPosicion = 'A0101'",
         "STK_SERIES_Y_LOTES", "g_SERIES_Y_LOTES"},
        {"SELECT count(*) FROM %1 WHERE NroSerie IS NOT NULL", "STK_SERIES_Y_LOTES",
         "g_SERIES_Y_LOTES"},
        {"SELECT CantidadUd FROM %1 WHERE IDARTICULO='tuerca-Ñ' AND IDDEPOSITO IS NULL",
         "STK_STOCK_UDKG", "g_STOCK_UDKG"},
        {"SELECT CantidadKg FROM %1 WHERE IDARTICULO='tuerca-Ñ' AND IDDEPOSITO = '   1'",
         "STK_STOCK_UDKG", "g_STOCK_UDKG"},
        {"SELECT STOCK FROM %1 WHERE IDARTICULO='tuerca-ñ' AND IDDEPOSITO='   1' AND "
         "EQUIVALENCIA='   5'",
         "STK_SALDOS_UNIDADES", "g_SALDOS_UNIDADES"},
        {"SELECT STOCK FROM %1 WHERE IDARTICULO='tuerca-ñ' AND EQUIVALENCIA='   6'",
         "STK_SALDOS_UNIDADES", "g_SALDOS_UNIDADES"},
        {"SELECT STOCK FROM %1 WHERE IDARTICULO='                      101' AND "
         "IDDEPOSITO='   1' AND EQUIVALENCIA='   3'",
         "STK_SALDOS_UNIDADES", "g_SALDOS_UNIDADES"},
        {"SELECT sum(Stock) FROM %1 WHERE IDARTICULO='                      101 ' GROUP BY "
         "IDARTICULO",
         "STK_MA_ARTICULOS", "g_MA_ARTICULOS"},
        {"SELECT count(*) || '/' || sum(Stock) FROM %1 WHERE IDARTICULO='  SINMOV' AND "
         "Deposito IS NULL",
         "STK_MA_ARTICULOS", "g_MA_ARTICULOS"},
        {"SELECT sum(Stock) FROM %1 WHERE Deposito = '   2'", "STK_MA_ARTICULOS", "g_MA_ARTICULOS"},
    };
    for (const Caso& c : casos) mismoSaldo(c.consulta, c.vista, c.grupo);
  }
};

// Compares on the rows as loaded, after kCambios and on an emptied stock table, so that the views
// are tried both on fresh pairs and on pairs that the triggers have moved.
TEST_F(Saldos, GiveTheAnswersOfTheGroupedViewsAsRowsAreWrittenAnnulledMovedAndDeleted) {
  comparaTodo();
  comparaConsultas();
  // a few answers pinned, so that both forms cannot drift together
  EXPECT_EQ(uno("SELECT CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = "
                "'                      101' AND IdDeposito = '   1' AND NroLote = 'L1 '"),
            "42");
  // Sequences 5, 6 and 7 write the code in three ways and add up to 1 + 1 + 1; the one without a
  // warehouse is a pair of its own and stays out.
  EXPECT_EQ(uno("SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = 'TUERCA-Ñ' AND "
                "IDDEPOSITO = '   1'"),
            "3");
  // Two rows because the unit is part of the grouping: -2 has no unit and takes the article's '
  // 4', joining -3 for -5, while -1 in unit '   7' stands apart. The annulled 5 does not count.
  EXPECT_EQ(uno("SELECT sum(saldo) || '/' || count(*) FROM AC_SALDOSLAYOUT WHERE idposicion = "
                "'b0202'"),
            "-6/2");
  // by lot, and the balance outside positions (a blank position is none) as a row of its own
  EXPECT_EQ(uno("SELECT group_concat(nrolote || '=' || saldo) FROM AC_SALDOSLAYOUT WHERE "
                "IDarticulo = '                      101' AND IDDEPOSITO = '   1' AND "
                "idposicion IS NULL"),
            "L1=42");
  // The two 'S1' rows, one at 'A0101' and one at 'a0101 ', make a single row of 2, as series is
  // not part of this grouping. The row of lot L2 in that position is annulled.
  EXPECT_EQ(uno("SELECT count(*) || '/' || sum(saldo) FROM AC_SALDOSLAYOUT WHERE idposicion = "
                "'A0101' AND nrolote IS NULL"),
            "1/2");
  // Quantities count without their sign: 2 + 3 + 1 = 6. The remaining PINTURA row is annulled and
  // names another origin voucher.
  EXPECT_EQ(uno("SELECT CANTIDAD FROM VT_ZX_Almacen_Cons WHERE TC = 'np' AND IDARTICULO = "
                "'PINTURA' AND IDCOMPROBANTE = '000100000001X'"),
            "6");
  // The filters are by TC and sequence, not by voucher, so the RM updates touch rows of both RM
  // vouchers. Annulling and restoring sequence 1 must end where it began, even though the second
  // update writes the type as 'rm '.
  exec(kCambios);
  comparaTodo();
  comparaConsultas();
  // The row without an article was the only one of its pair in warehouse 3 and is deleted, while
  // restoring OTRO brings a pair there: one goes, one comes.
  EXPECT_EQ(uno("SELECT count(*) FROM STK_STOCK_UDKG WHERE IDDEPOSITO = '   3'"), "1");
  // The nut row moved here was written as 'otro' with quantity 1. The restored OTRO row is in
  // warehouse 3, so it does not add to this balance.
  EXPECT_EQ(uno("SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = 'OTRO' AND "
                "IDDEPOSITO = '   2'"),
            "1");
  // deleting every row leaves no pair behind
  exec("DELETE FROM ZX_ALMACEN");
  EXPECT_EQ(uno("SELECT count(*) FROM ZX_ALMACEN_ARTDEP"), "0");
  // Still worth comparing with no stock: the grouped article view keeps its articles through a
  // LEFT JOIN, with a Null warehouse and stock 0.
  comparaTodo();
}

// Overriding conDemo is enough to change the data: gtest calls SetUp once the object is built, so
// both the base and Saldos see this answer. The base then loads the demo rows and Saldos leaves
// out kFilas.
class SaldosDemo : public Saldos {
 protected:
  bool conDemo() const override { return true; }
};

// The demo company's opening stock (lots, series, units with equivalences, positions).
TEST_F(SaldosDemo, GiveTheAnswersOfTheGroupedViews) {
  // Guards the comparison below, which would pass on empty stock without proving much.
  EXPECT_NE(uno("SELECT count(*) FROM ZX_ALMACEN_ARTDEP"), "0");
  comparaTodo();
}

// An article whose first stock row was stored with a trailing blank: grouped, SQLite lost the
// row of the box (converted unit) of its balance.
TEST_F(Saldos, AConvertedUnitIsFoundWhateverFormTheFirstRowStoredTheCodeIn) {
  // The old stock goes first so that the spelling with the trailing blank is the first stored for
  // its pair. The article and its equivalence from kFilas stay, and the conversion needs them.
  exec(
      "DELETE FROM ZX_ALMACEN; INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, "
      "IdArticulo, Cantidad) VALUES ('IR', '0001000000009', 1, '   1', "
      "'                      101 ', 20), ('IR', '0001000000009', 2, '   1', "
      "'                      101', 30)");
  // 20 + 30 = 50 in the base unit, and 100 of those make one of unit '   3', so 0.5. The value is
  // pinned instead of compared because here the grouped form is not a valid reference.
  EXPECT_EQ(uno("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = "
                "'                      101' AND IDDEPOSITO = '   1' AND EQUIVALENCIA = '   3'"),
            "0.5");
  EXPECT_EQ(uno("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = "
                "'                      101' AND IDDEPOSITO = '   1' AND EQUIVALENCIA = '   1'"),
            "50");
}

// A rolled-back save leaves the pairs as they were: they change in the writing statement.
TEST_F(Saldos, PairsRollBackWithTheRowsThatMovedThem) {
  // Trigger writes belong to the transaction of the statement that fires them, so the ROLLBACK has
  // to undo the new pair together with its row.
  exec(
      "BEGIN; INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, "
      "Cantidad) VALUES ('AJP', '0001000000009', 1, '   4', 'NUEVO', 1); ROLLBACK;");
  // Asked in lower case on purpose: the collation matches 'NUEVO', so a pair left behind would be
  // found.
  EXPECT_EQ(uno("SELECT count(*) FROM STK_STOCK_UDKG WHERE IDARTICULO = 'nuevo'"), "0");
  comparaTodo();
}

// One article's balance reads its own rows by an index, never the whole stock table.
TEST_F(Saldos, OneArticlesBalanceSeeksTheIndex) {
  // Each query fixes the article, which is what lets SQLite seek. The codes need not exist,
  // because only the plan is asked for and no balance is read.
  for (const char* consulta : {
           "SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = 'x' AND IDDEPOSITO = '1'",
           "SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'x' AND "
           "IdDeposito = '1' AND NroLote = 'L'",
           "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = 'x' AND EQUIVALENCIA = '1' "
           "AND IDDEPOSITO = '1'",
           "SELECT sum(STOCK) FROM STK_MA_ARTICULOS WHERE IDARTICULO = 'x' GROUP BY IDARTICULO",
           "SELECT saldo FROM AC_SALDOSLAYOUT WHERE IDarticulo = 'x' AND IDDEPOSITO = '1' AND "
           "idposicion = 'A0101'",
       }) {
    sqlite3_stmt* st = nullptr;
    // EXPLAIN QUERY PLAN returns the planned steps as rows without running the query itself. The
    // joined text need only last for this call, as the prepared statement does not go on using it.
    ASSERT_EQ(sqlite3_prepare_v2(db, (QByteArray("EXPLAIN QUERY PLAN ") + consulta).constData(), -1,
                                 &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    QStringList plan;
    // Column 3 holds the step's description, such as "SEARCH z USING INDEX ..." or "SCAN z".
    while (sqlite3_step(st) == SQLITE_ROW)
      plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    // Must be done before TearDown: sqlite3_close refuses to close a connection that still has an
    // open statement.
    sqlite3_finalize(st);
    // A step names a table by its alias when it has one, so both ZX_ALMACEN and z are looked for.
    // "SCAN z " also catches a walk through a whole index, while its blank keeps out longer
    // aliases beginning with z. The first prefix matches ZX_ALMACEN_ARTDEP too, so an unaliased
    // scan of the pairs fails as well. A view that reads the stock under another alias needs that
    // alias added here.
    for (const QString& paso : plan)
      EXPECT_FALSE(paso.startsWith(QLatin1String("SCAN ZX_ALMACEN")) ||
                   paso.startsWith(QLatin1String("SCAN z ")) || paso == QLatin1String("SCAN z"))
          << consulta << "\n"
          << plan.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
