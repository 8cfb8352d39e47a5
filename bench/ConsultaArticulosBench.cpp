// What the user waits for in the article query window over 100,000 articles with stock in
// five warehouses: a tree click or a filter showing its first 500 rows with prices and stock
// (the window shown offscreen, its list filled), against the raw queries of the same rows and
// their stock through sqlite3; and one keystroke in the quick-search box. First of all the
// window opened as the voucher opens it (Ctrl+B) with a category clicked, until its list is
// shown, against a new plain window with the same three lists filled through sqlite3 from
// the category, brand and family tables and the same rows.

#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/FrmConsArticulos.h"
#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/forms/TextBox.h"
#include "session/ModSesion.h"

namespace {

constexpr int kArticulos = 100000;
constexpr int kDepositos = 5;
constexpr int kFilas = 500;

QByteArray codigo(int i) {
  return QString::number(100000 + i).rightJustified(25, QLatin1Char(' ')).toUtf8();
}

void llena(sqlite3* db) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* a = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdRubro, IdTipo, IdFamilia, "
      "CODIGOBARRA, Costo, Suspendido) VALUES (?, ?, ?, '   1', '0101', ?, 10, 0)",
      -1, &a, nullptr);
  sqlite3_stmt* z = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
      "IdDeposito, IdArticulo, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, Anulado) "
      "VALUES ('AJP', '000900000001X', 0, ?, '2026-01-02 00:00:00.000', ?, ?, '   1', "
      "5, 5, '   1', 0)",
      -1, &z, nullptr);
  int secuencia = 0;
  for (int i = 1; i <= kArticulos; ++i) {
    const QByteArray id = codigo(i);
    const QByteArray d =
        QStringLiteral("Articulo de prueba %1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
    const QByteArray rubro = QByteArray::number(1 + i % 4).rightJustified(4, ' ');
    const QByteArray barra = QByteArray::number(7790000000000LL + i);
    sqlite3_bind_text(a, 1, id.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(a, 2, d.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(a, 3, rubro.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(a, 4, barra.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(a);
    sqlite3_reset(a);
    for (int dep = 1; dep <= kDepositos; ++dep) {
      const QByteArray deposito = QByteArray::number(dep).rightJustified(4, ' ');
      sqlite3_bind_int(z, 1, ++secuencia);
      sqlite3_bind_text(z, 2, deposito.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(z, 3, id.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(z);
      sqlite3_reset(z);
    }
  }
  sqlite3_finalize(a);
  sqlite3_finalize(z);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The same rows and their stock read straight through sqlite3 into QVariants.
QList<QVariantList> crudo(sqlite3* db, const char* condicion, const QByteArray& valor) {
  const QByteArray sql = QByteArray("SELECT * FROM VT_RubroTipoArtDesc WHERE ") + condicion +
                         " AND suspendido = 0 LIMIT " + QByteArray::number(kFilas);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  sqlite3_bind_text(st, 1, valor.constData(), -1, SQLITE_TRANSIENT);
  QList<QVariantList> filas;
  QStringList codigos;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVariantList f;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    codigos << f.front().toString();
    filas << f;
  }
  sqlite3_finalize(st);
  QByteArray marcas;
  for (int i = 0; i < codigos.size(); ++i) marcas += i ? ",?" : "?";
  const QByteArray stock =
      "SELECT IDARTICULO, sum(STOCK) FROM STK_MA_ARTICULOS WHERE IDARTICULO IN (" + marcas +
      ") GROUP BY IDARTICULO";
  sqlite3_prepare_v2(db, stock.constData(), -1, &st, nullptr);
  for (int i = 0; i < codigos.size(); ++i) {
    const QByteArray c = codigos[i].toUtf8();
    sqlite3_bind_text(st, i + 1, c.constData(), -1, SQLITE_TRANSIENT);
  }
  double total = 0;
  while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 1);
  sqlite3_finalize(st);
  if (filas.size() != kFilas || total <= 0)
    std::fprintf(stderr, "raw: %lld rows\n", qlonglong(filas.size()));
  return filas;
}

// Pairs of texts of a query's first two columns.
QList<QStringList> pares(sqlite3* db, const char* sql) {
  QList<QStringList> r;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    r << QStringList{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))};
  sqlite3_finalize(st);
  return r;
}

// The floor of the opening: a new plain window with a category tree (every brand under every
// category), a family list and the category's first rows, filled through sqlite3 and shown.
void ventanaPlana(sqlite3* db, const QByteArray& rubro) {
  auto w = std::make_unique<QMainWindow>();
  auto* partes = new QSplitter(w.get());
  auto* arbol = new QTreeWidget(partes);
  auto* familias = new QTreeWidget(partes);
  auto* lista = new QTreeWidget(partes);
  w->setCentralWidget(partes);
  auto* raiz = new QTreeWidgetItem(arbol, QStringList{QStringLiteral("(Todos)")});
  const QList<QStringList> tipos =
      pares(db, "SELECT IdTipo, DESCRIPCION FROM V_TA_TIPOARTICULO ORDER BY IdTipo");
  for (const QStringList& r :
       pares(db, "SELECT idrubro, DESCRIPCION FROM V_TA_RUBROS ORDER BY idrubro")) {
    auto* n = new QTreeWidgetItem(raiz, QStringList{r[0].trimmed() + '-' + r[1]});
    for (const QStringList& t : tipos)
      new QTreeWidgetItem(n, QStringList{t[0].trimmed() + '-' + t[1]});
  }
  raiz->setExpanded(true);
  for (const QStringList& f :
       pares(db, "SELECT IDFAMILIA, DESCRIPCION FROM v_ta_familias ORDER BY IDFAMILIA"))
    new QTreeWidgetItem(familias, QStringList{f[0] + " - " + f[1]});
  for (const QVariantList& f : crudo(db, "IdRubro = ?", rubro)) {
    QStringList textos;
    for (const QVariant& v : f) textos << v.toString();
    new QTreeWidgetItem(lista, textos);
  }
  w->showMaximized();
  QCoreApplication::processEvents();
}

// The window as the voucher opens it, with the category's node clicked.
int abreConRubro(const QString& clave) {
  ConsultaArticulosInstalada().AbreBorrador([](stock::Grilla&) {});
  FrmConsArticulos* f = ConsultaArticulosAbierta();
  QTreeWidgetItem* nodo = nullptr;
  for (QTreeWidgetItemIterator it(f->TreeView1); *it && !nodo; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == clave) nodo = *it;
  if (!nodo) std::fprintf(stderr, "no node %s in the tree\n", qPrintable(clave));
  if (nodo) emit f->TreeView1->itemClicked(nodo, 0);
  QCoreApplication::processEvents();
  const int filas = f->ListView1->topLevelItemCount();
  delete f;
  return filas;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::BaseTemporal base(true);
  sqlite3* db = base.db();
  llena(db);

  bench::AbreGDB(base.ruta());
  gTopDefault = QString::number(kFilas);
  dialogs::DialogScript cajas(
      [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });

  InstalaConsultaArticulos();
  int filas = 0;
  const QByteArray rubro = QByteArray("   2");
  const bench::Cifras apertura =
      bench::Compara([&] { filas = abreConRubro(QStringLiteral("D|2|")); },
                     [&] { ventanaPlana(db, rubro); }, 5, 1);
  if (filas != kFilas) std::fprintf(stderr, "the opening listed %d rows\n", filas);
  bench::Imprime(
      "article query: opened from the voucher with a category clicked, until its first 500 rows "
      "are shown, against a plain window filled from the tables, window shown",
      apertura, 2);

  ConsultaArticulosInstalada().AbreBorrador([](stock::Grilla&) {});
  FrmConsArticulos* f = ConsultaArticulosAbierta();
  const bench::Cifras arbol = bench::Compara(
      [&] {
        f->cargarArticulos(QStringLiteral("2"), QString(), QString(), QString(), {}, false, false);
        filas = f->ListView1->topLevelItemCount();
      },
      [&] { crudo(db, "IdRubro = ?", rubro); }, 5, 1);
  if (filas != kFilas) std::fprintf(stderr, "tree click listed %d rows\n", filas);
  bench::Imprime(
      "article query: a tree click shows its first 500 rows with price and stock, window shown",
      arbol, 3);

  consulta::Condicion filtro;
  filtro.Y(QStringLiteral("Descripcion LIKE ?"), {QStringLiteral("%prueba 0%")});
  const bench::Cifras busca = bench::Compara(
      [&] {
        f->cargarArticulos(QString(), QString(), QString(), QString(), filtro, true, false);
        filas = f->ListView1->topLevelItemCount();
      },
      [&] { crudo(db, "Descripcion LIKE ?", QByteArray("%prueba 0%")); }, 5, 1);
  if (filas != kFilas) std::fprintf(stderr, "filter listed %d rows\n", filas);
  bench::Imprime(
      "article query: a filter shows its first 500 rows with price and stock, window shown", busca,
      3);

  // A keystroke in the quick-search box: the box takes the letter, nothing is searched yet.
  f->TxtBusqueda->setFocus();
  int n = 0;
  const double tecla = bench::Mediana(
      [&] {
        const QChar c = QChar(u'a' + (n++ % 26));
        QKeyEvent p(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f->TxtBusqueda, &p);
        QKeyEvent r(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f->TxtBusqueda, &r);
        QCoreApplication::processEvents();
      },
      15, 20);
  std::printf("article query: quick-search keystroke, median: %.3f ms (limit 20 ms)\n",
              tecla / 1000);
  delete f;
  LiberaInstanciasDB();
  return 0;
}
