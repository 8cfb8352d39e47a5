/*
 * Prepares the demo database, the session globals and the three voucher grids for the tests of
 * stored vouchers, and writes extra stored rows for them. A test typically stores a header and
 * lines, lays out the grids, builds the load arguments and then runs the load. The row helpers all
 * end in one INSERT built from SQL literals. The grids belong to the fixture, and the load
 * arguments only point to them.
 */
#include "voucher/stored/tests/PruebaGuardados.h"

#include "data/DB_Dll.h"

#include <QStringList>
#include "session/ModSesion.h"
#include "voucher/grid/DisposicionGrilla.h"

void PruebaGuardados::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  abreBaseDemo(QStringLiteral("guardados.db"));
  ASSERT_TRUE(gDB().gOpenFlag);
  // Set after the globals are reset, so that the reset cannot undo it.
  gUnidadMedidaKG = QStringLiteral("   2");
  ejecuta(
      QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema) VALUES "
                     "('NP', 'Nota de pedido', 'VENTAS'), ('OC', 'Orden de compra', 'COMPRAS'), "
                     "('FC', 'Factura', 'VENTAS')"));
}

void PruebaGuardados::TearDown() {
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void PruebaGuardados::disponeGrillas(const QString& tc) {
  vgrid::GrillasComprobante g;
  g.tareas = &tareas_, g.lineas = &lineas_, g.conceptos = &conceptos_;
  // Text is measured by a fixed width per character, so the layout does not depend on fonts.
  vgrid::InicializaGrids(g, medida_, tc, vgrid::AjustesDisposicion{});
}

guardados::ArgumentosCarga PruebaGuardados::argumentos(const QString& tc, const QString& id,
                                                       const QString& destino) {
  guardados::ArgumentosCarga a;
  a.TC = tc, a.SucNroLetra = id, a.IdComplemento = QStringLiteral("0");
  a.MSFlexGrid1 = &tareas_, a.MSFlexGrid2 = &lineas_, a.MSFlexGrid3 = &conceptos_;
  a.CpteDestino = destino;
  return a;
}

void PruebaGuardados::comparaFila(const grid::FlexGrid& g, long fila, const Fila& esperada) {
  ASSERT_LT(fila, g.Rows());
  // A column missing from the golden row yields an empty string, so unexpected text fails too.
  for (long c = 0; c < g.Cols(); ++c)
    EXPECT_EQ(g.TextMatrix(fila, c), esperada.value(c)) << "row " << fila << ", column " << c;
}

void PruebaGuardados::ponFila(const QString& tabla, QMap<QString, QString> columnas) {
  QStringList nombres, valores;
  // Names and values are gathered in one pass, which keeps them paired. Values go in unquoted:
  // text must bring its own quotes, while NULL and numbers stand bare.
  for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
    nombres << it.key(), valores << it.value();
  ejecuta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(tabla, nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
}

void PruebaGuardados::ponCabecera(const QString& prefijo, const QString& tc, const QString& id,
                                  const QMap<QString, QString>& columnas) {
  QMap<QString, QString> c = columnas;
  // Type and number are quoted here and replace any given in the columns. Keys are case-sensitive,
  // so "Cuenta" would not stop the default CUENTA from being added.
  c.insert(QStringLiteral("TC"), QLatin1Char('\'') + tc + QLatin1Char('\''));
  c.insert(QStringLiteral("IDCOMPROBANTE"), QLatin1Char('\'') + id + QLatin1Char('\''));
  if (!c.contains(QStringLiteral("CUENTA")))
    c.insert(QStringLiteral("CUENTA"), QStringLiteral("'1.1.03.002'"));
  ponFila(prefijo + QStringLiteral("MV_CPTE"), c);
}

void PruebaGuardados::ponLinea(const QString& prefijo, const QString& tc, const QString& id,
                               const QMap<QString, QString>& columnas) {
  QMap<QString, QString> c = columnas;
  c.insert(QStringLiteral("TC"), QLatin1Char('\'') + tc + QLatin1Char('\''));
  c.insert(QStringLiteral("IDCOMPROBANTE"), QLatin1Char('\'') + id + QLatin1Char('\''));
  // Only purchase lines get a default account.
  if (prefijo == QStringLiteral("C_") && !c.contains(QStringLiteral("CUENTA")))
    c.insert(QStringLiteral("CUENTA"), QStringLiteral("'2.1.01.001'"));
  ponFila(prefijo + QStringLiteral("MV_CPTEINSUMOS"), c);
}
