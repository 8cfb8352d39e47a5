// The article and warehouse pairs of the balances, kept by the triggers of ZX_ALMACEN: after
// every write they are the pairs of the rows that count, one row per pair.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

#include "schema/tests/EsquemaEnMemoria.h"

namespace {

// The pairs by their definition: the keys of the rows that count, under the columns' TSQL
// collation (case and trailing blanks ignored), a Null a key of its own.
const char* kDefinicion =
    "SELECT DISTINCT IdArticulo, IdDeposito FROM ZX_ALMACEN WHERE COALESCE(Anulado, 0) = 0";

// Starts from the schema without the demo rows, since conDemo stays false, so the rows in play are
// those a test writes. Ejecuta writes to ZX_ALMACEN and lets its triggers run; Diferencia then
// compares ZX_ALMACEN_ARTDEP with a fresh reading of the rows, so a step needs no expected list of
// its own.
class Pares : public EsquemaEnMemoria {
 protected:
  // Runs one or more statements separated by semicolons and returns "" or SQLite's message.
  // sqlite3_exec stops at the first failing statement; those before it stay done unless a
  // transaction is rolled back.
  QString Ejecuta(const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    // The text is copied before sqlite3_free releases it; after a success msg is null, which
    // sqlite3_free accepts.
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(msg ? msg : "?");
    sqlite3_free(msg);
    return error;
  }
  // "" when the table holds exactly the pairs of the definition, each once; else what differs.
  QString Diferencia() {
    const QString def = QString::fromLatin1(kDefinicion);
    // IS rather than =, because = on two Nulls yields Null and a pair with a Null key would always
    // look missing.
    const QString faltan = uno(
        QStringLiteral("SELECT count(*) FROM (%1) d WHERE NOT EXISTS (SELECT 1 FROM "
                       "ZX_ALMACEN_ARTDEP p WHERE p.IdArticulo IS d.IdArticulo AND p.IdDeposito "
                       "IS d.IdDeposito)")
            .arg(def));
    // Against the rows themselves: SQLite 3.40 seeks a subquery's rows through an automatic
    // index that compares them as BINARY.
    const QString sobran = uno(QStringLiteral(
        "SELECT count(*) FROM ZX_ALMACEN_ARTDEP p WHERE NOT EXISTS (SELECT 1 FROM ZX_ALMACEN z "
        "WHERE z.IdArticulo IS p.IdArticulo AND z.IdDeposito IS p.IdDeposito AND "
        "COALESCE(z.Anulado, 0) = 0)"));
    // The two searches cannot see a pair stored twice: with (Null, '   1') held in two rows,
    // faltan and sobran are both 0, but tabla is one more than pares. A UNIQUE index in SQLite
    // does not prevent this, as it takes Nulls as distinct.
    const QString tabla = uno(QStringLiteral("SELECT count(*) FROM ZX_ALMACEN_ARTDEP"));
    const QString pares = uno(QStringLiteral("SELECT count(*) FROM (%1)").arg(def));
    if (faltan == QLatin1String("0") && sobran == QLatin1String("0") && tabla == pares) return {};
    return QStringLiteral("faltan %1, sobran %2, filas %3 para %4 pares")
        .arg(faltan, sobran, tabla, pares);
  }
};

// The steps share one database, so their order matters. The first writes twelve rows: two are
// annulled (1 and -1) and the other ten make five pairs. Annulling sequence 3 later keeps (Null, '
// 1') because sequence 4 still holds it, while annulling all the Null articles removes that pair
// and (Null, Null). The step with INSERT OR ROLLBACK and OR ABORT matters because SQLite applies
// the outer statement's conflict clause inside triggers, overriding an OR IGNORE written there.
TEST_F(Pares, AreThePairsOfTheRowsThatCountAfterEveryWrite) {
  const struct {
    const char* paso;
    const char* sql;
  } pasos[] = {
      {"rows of one pair in other cases and with trailing blanks, Null keys repeated, "
       "annulled as 1, -1, 0 and Null",
       "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito, Anulado) "
       "VALUES ('IR', '0001000000001', 1, 'TUERCA-Ñ', '   1', 0),"
       " ('IR', '0001000000001', 2, 'tuerca-ñ  ', '   1 ', NULL),"
       " ('IR', '0001000000001', 3, NULL, '   1', 0), ('IR', '0001000000001', 4, NULL, '   1', 0),"
       " ('IR', '0001000000001', 5, 'TUERCA-Ñ', NULL, 0), ('IR', '0001000000001', 6, 'Tuerca-Ñ', "
       "NULL, 0), ('IR', '0001000000001', 7, NULL, NULL, 0), ('IR', '0001000000001', 8, NULL, "
       "NULL, NULL), ('IR', '0001000000001', 9, 'ANULADO', '   2', 1),"
       " ('IR', '0001000000001', 10, 'MENOSUNO', '   2', -1), ('IR', '0001000000001', 11, '', "
       "'   3', 0), ('IR', '0001000000001', 12, ' ', '   3', 0)"},
      {"one row at a time, as a save sends them",
       "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito) VALUES "
       "('AJP', '0001000000002', 1, NULL, NULL); INSERT INTO ZX_ALMACEN (TC, IdComprobante, "
       "Secuencia, IdArticulo, IdDeposito) VALUES ('AJP', '0001000000002', 2, 'tuerca-Ñ', '   1')"},
      {"a statement that names its own conflict rule",
       "INSERT OR ROLLBACK INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito) "
       "VALUES ('AJP', '0001000000002', 3, NULL, '   1'); INSERT OR ABORT INTO ZX_ALMACEN (TC, "
       "IdComprobante, Secuencia, IdArticulo, IdDeposito) VALUES ('AJP', '0001000000002', 4, "
       "'TUERCA-ñ', '   1')"},
      {"an annulled row restored, one of two rows of a Null pair annulled",
       "UPDATE ZX_ALMACEN SET Anulado = 0 WHERE Secuencia = 9 AND TC = 'IR';"
       "UPDATE ZX_ALMACEN SET Anulado = 1 WHERE Secuencia = 3 AND TC = 'IR'"},
      {"the last rows of pairs annulled, a whole voucher at once",
       "UPDATE ZX_ALMACEN SET Anulado = 1 WHERE IdArticulo IS NULL"},
      {"and restored", "UPDATE ZX_ALMACEN SET Anulado = NULL WHERE IdArticulo IS NULL"},
      {"a row moved to another article and warehouse, another to its own pair in another case",
       "UPDATE ZX_ALMACEN SET IdArticulo = 'OTRO', IdDeposito = NULL WHERE Secuencia = 9 AND TC = "
       "'IR'; UPDATE ZX_ALMACEN SET IdArticulo = 'TUERCA-ñ ' WHERE Secuencia = 1 AND TC = 'IR'"},
      {"the rows of a voucher copied to another",
       "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito, Anulado) "
       "SELECT 'TR', IdComprobante, Secuencia, IdArticulo, '   4', Anulado FROM ZX_ALMACEN "
       "WHERE TC = 'IR'"},
      {"the last rows of pairs deleted, and one of two",
       "DELETE FROM ZX_ALMACEN WHERE IdArticulo IS NULL AND IdDeposito IS NULL;"
       "DELETE FROM ZX_ALMACEN WHERE TC = 'IR' AND Secuencia = 11"},
      {"a save rolled back",
       "BEGIN; INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito) "
       "VALUES ('AJP', '0001000000003', 1, 'NUEVO', '   9'); DELETE FROM ZX_ALMACEN WHERE TC = "
       "'TR'; ROLLBACK"},
      {"every row deleted", "DELETE FROM ZX_ALMACEN"},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.paso);
    // A failed write ends the test, since later steps build on its rows; a wrong pair set is only
    // recorded and the next step still runs.
    ASSERT_EQ(Ejecuta(p.sql).toStdString(), "");
    EXPECT_EQ(Diferencia().toStdString(), "");
  }
}

// 'Tuerca' and 'TUERCA  ' are one pair, so the second row adds none. Deleting the first row leaves
// the pair in place, still spelled in a form that no remaining row has; whoever joins on the pairs
// must therefore compare under TSQL and not byte by byte.
TEST_F(Pares, APairKeepsTheFormItsFirstRowStoredTheCodeIn) {
  ASSERT_EQ(Ejecuta("INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito) "
                    "VALUES ('IR', '0001000000001', 1, 'Tuerca', '   1'), ('IR', '0001000000001', "
                    "2, 'TUERCA  ', '   1'); DELETE FROM ZX_ALMACEN WHERE Secuencia = 1")
                .toStdString(),
            "");
  // The joined text checks spelling and number at once: a second pair would show after a '|'.
  EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IdArticulo, '|') FROM ZX_ALMACEN_ARTDEP")),
            "Tuerca");
  EXPECT_EQ(Diferencia().toStdString(), "");
}

}  // namespace
