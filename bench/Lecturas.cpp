/*
 * Times the reads the program makes through ADO against the same reads made directly with SQLite:
 * a few typical queries, stock balances, and a walk over the whole article table. Each public
 * measure opens its own ADO connection on the bench database and hands pairs of closures to
 * Compara, whose medians are printed with a goal or as plain references. A Consulta holds one
 * statement in both dialects, and comoPreparada checks that both forms read equally many values
 * before timing them. The balance measures also set the views against kSuma, a direct sum on the
 * stock table.
 */
#include "bench/Medidas.h"

#include <sqlite3.h>

#include <QString>

#include <cstdio>
#include <cstdlib>

#include "bench/BaseBench.h"
#include "bench/Medicion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace bench {
namespace {

// Opens text through ADO and reads every field of every row, as a form fills its controls.
// Returns the values read.
int leePorAdo(const ado::ConnectionPtr& cnn, const QString& texto) {
  ado::Recordset rs;
  // -1 marks a statement that did not open, while 0 means it returned no rows; comoPreparada
  // refuses both.
  if (!rs.Open(texto, cnn)) return -1;
  const int n = rs.Fields().Count();
  int valores = 0;
  while (!rs.EOF()) {
    // The value is dropped on purpose: fetching it is the cost being measured.
    for (int i = 0; i < n; ++i) (void)rs.Fields(i).Value();
    valores += n;
    rs.MoveNext();
  }
  return valores;
}

// Counts fields over all rows, to match leePorAdo's total: 3 rows of 6 columns give 18 on both
// sides.
int valores(const std::vector<std::vector<QVariant>>& filas) {
  int n = 0;
  for (const auto& fila : filas) n += int(fila.size());
  return n;
}

// Ends the process if the database does not open, so callers use the connection without checking
// it.
ado::ConnectionPtr abre(const BaseBench& base) {
  auto cnn = std::make_shared<ado::Connection>();
  if (!cnn->Open(base.cadenaConexion())) std::abort();
  return cnn;
}

// Both texts must return the same columns and rows, in whatever dialect; only the number of values
// is compared, not their contents.
struct Consulta {
  const char* medida;
  const char* tsql;    // as the program sends it
  const char* sqlite;  // the same in SQLite's form
};

// The program's statement through ADO against the same statement in SQLite's form, prepared
// once on a connection opened as the program's and read again into QVariants: what the
// program keeps between two runs, its prepared statement, the floor keeps too.
Cifras comoPreparada(const BaseBench& base, const ado::ConnectionPtr& cnn, const Consulta& c,
                     int veces) {
  const QString tsql = QString::fromUtf8(c.tsql);
  // Prepared here once and run again by each LeeVariantes call, so it may be finalized only after
  // Compara has returned.
  sqlite3_stmt* st = Prepara(base.dbComoPrograma(), c.sqlite);
  const int leidos = leePorAdo(cnn, tsql);
  // Also stops on an empty result, since timing a query that finds nothing would say little about
  // reading rows.
  if (leidos <= 0 || leidos != valores(LeeVariantes(st)))
    Aborta(QStringLiteral("%1: el programa y la referencia leyeron valores distintos")
               .arg(QLatin1String(c.medida)));
  // 15 rounds of veces runs: with 200, each side is timed over 3,000 runs, after one untimed run
  // in Compara.
  const Cifras cifras =
      Compara([&] { leePorAdo(cnn, tsql); }, [&] { LeeVariantes(st); }, 15, veces);
  sqlite3_finalize(st);
  return cifras;
}

}  // namespace

void MideConsultas(const BaseBench& base) {
  const auto cnn = abre(base);
  // The SQLite forms drop with(nolock) and replace TOP 1 with LIMIT 1 and ISNULL with IFNULL; the
  // rest is the same query. The padding inside the article codes is part of the key.
  const Consulta consultas[] = {
      {"select TOP nolock ISNULL",
       "SELECT TOP 1 ISNULL(DESCRIPCION, '') AS DESCRIPCION, ISNULL(Costo, 0) AS Costo FROM "
       "V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = '                     2345'",
       "SELECT IFNULL(DESCRIPCION, '') AS DESCRIPCION, IFNULL(Costo, 0) AS Costo FROM "
       "V_MA_ARTICULOS WHERE IDARTICULO = '                     2345' LIMIT 1"},
      {"select article two joins",
       "SELECT a.IDARTICULO, a.DESCRIPCION, u.DESCRIPCION AS Unidad, r.DESCRIPCION AS Rubro "
       "FROM V_MA_ARTICULOS a LEFT JOIN V_TA_UNIDAD u ON u.IdUnidad = a.IdUnidad LEFT JOIN "
       "V_TA_RUBROS r ON r.idrubro = a.IdRubro WHERE a.IDARTICULO = '                      101'",
       "SELECT a.IDARTICULO, a.DESCRIPCION, u.DESCRIPCION AS Unidad, r.DESCRIPCION AS Rubro "
       "FROM V_MA_ARTICULOS a LEFT JOIN V_TA_UNIDAD u ON u.IdUnidad = a.IdUnidad LEFT JOIN "
       "V_TA_RUBROS r ON r.idrubro = a.IdRubro WHERE a.IDARTICULO = '                      101'"},
      {"select voucher rows article warehouse",
       "SELECT z.Secuencia, z.IdArticulo, a.DESCRIPCION, d.DESCRIPCION AS Deposito, z.Cantidad, "
       "z.Fecha FROM ZX_ALMACEN z with(nolock) INNER JOIN V_MA_ARTICULOS a ON a.IDARTICULO = "
       "z.IdArticulo INNER JOIN V_TA_DEPOSITO d ON d.IDDEPOSITO = z.IdDeposito WHERE z.TC = 'IR' "
       "AND z.IdComprobante = '000100000100X' ORDER BY z.Secuencia",
       "SELECT z.Secuencia, z.IdArticulo, a.DESCRIPCION, d.DESCRIPCION AS Deposito, z.Cantidad, "
       "z.Fecha FROM ZX_ALMACEN z INNER JOIN V_MA_ARTICULOS a ON a.IDARTICULO = z.IdArticulo "
       "INNER JOIN V_TA_DEPOSITO d ON d.IDDEPOSITO = z.IdDeposito WHERE z.TC = 'IR' AND "
       "z.IdComprobante = '000100000100X' ORDER BY z.Secuencia"},
  };
  for (const Consulta& c : consultas) Imprime(c.medida, comoPreparada(base, cnn, c, 200), 1.5);
}

namespace {

// The indexed sum on the table: what a balance costs at the least.
const char* const kSuma =
    "SELECT SUM(COALESCE(CantidadUD, Cantidad)) FROM ZX_ALMACEN WHERE IdArticulo = "
    "'                      101' AND IdDeposito = '   1' AND COALESCE(Anulado, 0) = 0";

// One article's balance in one warehouse through each balance view, as the program asks it.
const Consulta kSaldos[] = {
    {"balance STK_STOCK_UDKG",
     "SELECT CantidadUd FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = "
     "'                      101' AND IDDEPOSITO = '   1'",
     "SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = '                      101' "
     "AND IDDEPOSITO = '   1'"},
    {"balance STK_SALDOS_UNIDADES",
     "SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = "
     "'                      101' AND EQUIVALENCIA = '   1' AND IDDEPOSITO = '   1'",
     "SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = "
     "'                      101' AND EQUIVALENCIA = '   1' AND IDDEPOSITO = '   1'"},
    {"balance STK_SERIES_Y_LOTES",
     " SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = "
     "'                      101' AND IdDeposito = '   1'",
     "SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = "
     "'                      101' AND IdDeposito = '   1'"},
    {"balance STK_MA_ARTICULOS",
     "SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = "
     "'                      101' AND Deposito = '   1' group by idarticulo",
     "SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = "
     "'                      101' AND Deposito = '   1' group by idarticulo"},
};

// Prints two lines per view. The first sets ADO against SQLite on the same view, with a goal of
// 1.5x; the second leaves ADO out and sets the view against kSuma, showing what the view itself
// adds.
void mideVistas(const BaseBench& base, const ado::ConnectionPtr& cnn) {
  for (const Consulta& c : kSaldos) {
    // The joined name is a temporary that lives until the whole call ends, so constData stays
    // valid while Imprime uses it.
    Imprime((QByteArray(c.medida) + " through ADO").constData(), comoPreparada(base, cnn, c, 100),
            1.5);
    ImprimeReferencia((QByteArray(c.medida) + " raw").constData(),
                      Compara([&] { LeeCrudo(base.db(), c.sqlite); },
                              [&] { LeeCrudo(base.db(), kSuma); }, 15, 100));
  }
}

// Prepared once and only stepped, as a statement cache runs them: what the views cost beyond
// their longer preparation.
void mideVistasPreparadas(const BaseBench& base) {
  // One prepared sum serves as reference for every view, so it is finalized only after the loop,
  // while each view's statement is finalized in its own turn.
  sqlite3_stmt* suma = Prepara(base.db(), kSuma);
  for (const Consulta& c : kSaldos) {
    sqlite3_stmt* vista = Prepara(base.db(), c.sqlite);
    ImprimeReferencia((QByteArray(c.medida) + " prepared").constData(),
                      Compara([&] { Paso(vista); }, [&] { Paso(suma); }, 15, 1000));
    sqlite3_finalize(vista);
  }
  sqlite3_finalize(suma);
}

// The same balance from the view as it was, grouping the whole stock table.
void mideVistaAgrupada(const BaseBench& base) {
  // A temporary view is visible only on the connection that created it, so the timed reads have to
  // go through that same connection.
  base.exec(
      "CREATE TEMP VIEW agrupada AS SELECT IdArticulo AS IDARTICULO, IdDeposito AS IDDEPOSITO, "
      "SUM(COALESCE(CantidadUD, Cantidad)) AS CantidadUd FROM ZX_ALMACEN WHERE "
      "COALESCE(Anulado, 0) = 0 GROUP BY IdArticulo, IdDeposito");
  const char* saldo =
      "SELECT CantidadUd FROM agrupada WHERE IDARTICULO = '                      101' AND "
      "IDDEPOSITO = '   1'";
  // Only 5 rounds of 2 runs, 10 timed runs per side against 1,500 in mideVistas.
  ImprimeReferencia(
      "balance grouped view (before) raw",
      Compara([&] { LeeCrudo(base.db(), saldo); }, [&] { LeeCrudo(base.db(), kSuma); }, 5, 2));
  // Without the drop, a second call would fail at CREATE, which has no IF NOT EXISTS.
  base.exec("DROP VIEW agrupada");
}

}  // namespace

// Only the first step needs ADO; its connection is a temporary released as soon as mideVistas has
// returned.
void MideSaldos(const BaseBench& base) {
  mideVistas(base, abre(base));
  mideVistasPreparadas(base);
  mideVistaAgrupada(base);
}

// The statement is valid in both dialects, so one text serves both sides and no Consulta is
// needed. Each round is a single run, as one run already reads the whole table.
void MideRecorrido(const BaseBench& base) {
  const auto cnn = abre(base);
  const char* todos = "SELECT * FROM V_MA_ARTICULOS";
  Imprime("read every article through a Recordset",
          Compara([&] { leePorAdo(cnn, QString::fromUtf8(todos)); },
                  [&] { LeeVariantes(base.db(), todos); }, 5, 1),
          1.5);
}

}  // namespace bench
