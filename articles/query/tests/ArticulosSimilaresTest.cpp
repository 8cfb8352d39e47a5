#include "articles/query/DetalleArticulo.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Translator.h"
#include "ui/codelookup/ComandoPropio.h"

#include <sqlite3.h>

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace consulta;

namespace {

// As the program stores it: a number right-aligned, any other code as typed.
QString codigo(const QString& c) { return gUtiles().FormateaCodigo(c, 25); }

// Similar articles over the demo company with the awkward cases added: pairs written both ways,
// a pair naming a missing article, an article without stock or price, codes that differ only in
// accents or case, and an article with more pairs than the statement lists.
class ArticulosSimilaresTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    ruta_ = abreBaseDemo();
    QString sql;
    const auto articulo = [&](const QString& c, const QString& d, const QString& precio) {
      sql += QStringLiteral(
                 "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Descripabrev, "
                 "Precio1, Suspendido) VALUES ('%1', '%2', 'abrev %2', %3, 0);")
                 .arg(codigo(c), d, precio);
    };
    const auto par = [&](const QString& a, const QString& b) {
      sql += QStringLiteral("INSERT INTO b_articulos_equivalencias VALUES ('%1', '%2');")
                 .arg(codigo(a), codigo(b));
    };
    articulo(QStringLiteral("AB1"), QStringLiteral("Sin acento"), QStringLiteral("12.5"));
    articulo(QStringLiteral("ÁB1"), QStringLiteral("Con acento"), QStringLiteral("13"));
    articulo(QStringLiteral("300"), QStringLiteral("Sin stock ni precio"), QStringLiteral("NULL"));
    articulo(QStringLiteral("400"), QStringLiteral("Muchos similares"), QStringLiteral("1"));
    par(QStringLiteral("108"), QStringLiteral("101"));  // the demo's pair, the other way
    par(QStringLiteral("101"), QStringLiteral("ab1"));  // case and accents differ from both
    par(QStringLiteral("300"), QStringLiteral("101"));
    par(QStringLiteral("101"), QStringLiteral("999"));
    par(QStringLiteral("998"), QStringLiteral("300"));
    for (int i = 1; i <= 60; ++i) {
      const QString c = QString::number(400 + i);
      articulo(c, QStringLiteral("Similar %1").arg(c), QString::number(i));
      par(i % 2 ? QStringLiteral("400") : c, i % 2 ? c : QStringLiteral("400"));
    }
    ejecuta(sql);
  }

  // The rows of a statement, sorted: the order is not part of the answer.
  static QStringList filas(const Sentencia& s) {
    QVariantList valores;
    for (const QString& x : s.valores) valores << x;
    ado::RecordsetPtr rs = EjecutaConValores(gDB().gCnn, gDB().SS_TSinonimos(s.texto), valores);
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
    QStringList r;
    while (rs && rs->State() != 0 && !rs->EOF()) {
      QStringList f;
      for (const char* campo :
           {"IDARTICULO", "DESCRIPCION", "DescripAbrev", "CANTIDADUD", "PRECIO"})
        f << rs->Fields(QLatin1String(campo)).Value().toString();
      r << f.join(QLatin1Char('|'));
      rs->MoveNext();
    }
    r.sort();
    return r;
  }

  QString ruta_;
};

TEST_F(ArticulosSimilaresTest, TheEmbeddedStatementAnswersWhatTheServerStatementAnswers) {
  const QString codigos[] = {"101", "108", "AB1", "ab1", "ÁB1", "300", "999", "103", "997"};
  for (const QString& c : codigos) {
    SCOPED_TRACE(c.toStdString());
    const QStringList servidor = filas(SentenciaSimilares(QStringLiteral("Precio1"), c));
    EXPECT_EQ(filas(SentenciaSimilaresEmbebida(QStringLiteral("Precio1"), c)), servidor);
  }
  // The cases the fixture is for are really in the answers.
  const QStringList de101 = filas(SentenciaSimilares(QStringLiteral("Precio1"), "101"));
  EXPECT_EQ(de101.filter(codigo("108")).size(), 1);  // both pairs, one row
  // "ab1" meets both codes accent-blind, and so does each code the category view's rows
  EXPECT_EQ(de101.filter(QStringLiteral("acento")).size(), 2 * 2);
  EXPECT_TRUE(de101.contains(codigo("300") + "|Sin stock ni precio|abrev Sin stock ni precio||"));
  EXPECT_EQ(filas(SentenciaSimilares(QStringLiteral("Costo"), "ÁB1")),
            filas(SentenciaSimilaresEmbebida(QStringLiteral("Costo"), "ÁB1")));
}

// On a fresh database: an article stocked in three warehouses, paired with the one shown both
// ways, is one row of similar articles with its whole stock, in either statement.
class SimilaresSinDemoTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("vacia.db"), false);
    ejecuta(
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Precio1, Suspendido) "
                       "VALUES ('%1', 'Mostrado', 5, 0), ('%2', 'Similar', 7, 0);"
                       "INSERT INTO b_articulos_equivalencias VALUES ('%1', '%2'), ('%2', '%1');")
            .arg(codigo("108"), codigo("101")));
    int secuencia = 0;
    for (const char* deposito : {"   1", "   2", "   3"})
      ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, "
                             "IdDeposito, Cantidad, CantidadUD) VALUES ('VE', '1', %1, '%2', "
                             "'%3', 4, 4)")
                  .arg(++secuencia)
                  .arg(codigo("101"), QLatin1String(deposito)));
  }
};

TEST_F(SimilaresSinDemoTest, AnArticleStockedInSeveralWarehousesIsListedOnce) {
  for (const Sentencia& s : {SentenciaSimilares(QStringLiteral("Precio1"), "108"),
                             SentenciaSimilaresEmbebida(QStringLiteral("Precio1"), "108")}) {
    QVariantList valores;
    for (const QString& x : s.valores) valores << x;
    ado::RecordsetPtr rs = EjecutaConValores(gDB().gCnn, gDB().SS_TSinonimos(s.texto), valores);
    ASSERT_EQ(gDB().gCnn->Errors().Count(), 0);
    QStringList filas;
    for (; rs && rs->State() != 0 && !rs->EOF(); rs->MoveNext())
      filas << rs->Fields(QStringLiteral("IDARTICULO")).Value().toString().trimmed() + "|" +
                   QString::number(rs->Fields(QStringLiteral("CANTIDADUD")).Value().toDouble());
    EXPECT_EQ(filas, QStringList{QStringLiteral("101|12")});
  }
  QString jPrecio;
  const auto similares = CargaArticulosSimilares(QStringLiteral("108"), jPrecio, {}, {});
  ASSERT_EQ(similares.size(), 1u);
  EXPECT_EQ(similares[0].codigo, QStringLiteral("101"));
}

TEST_F(ArticulosSimilaresTest, PastFiftyRowsBothListRowsOfTheWholeAnswer) {
  Sentencia todo = SentenciaSimilares(QStringLiteral("Precio1"), "400");
  todo.texto.replace(QStringLiteral("TOP 50 "), QString());
  const QStringList entero = filas(todo);
  ASSERT_EQ(entero.size(), 60);
  const QStringList parte = filas(SentenciaSimilaresEmbebida(QStringLiteral("Precio1"), "400"));
  EXPECT_FALSE(parte.isEmpty());
  EXPECT_LE(parte.size(), 50);
  for (const QString& f : parte) EXPECT_TRUE(entero.contains(f)) << f.toStdString();

  QString jPrecio;
  EXPECT_EQ(qsizetype(CargaArticulosSimilares(QStringLiteral("400"), jPrecio, {}, {}).size()),
            parte.size());
}

// Each table of the embedded statement is reached through an index of the file: on a large
// catalogue a whole read of the articles or the balances (or an index built for the query) per
// pair never ends.
TEST_F(ArticulosSimilaresTest, TheEmbeddedStatementReadsNoTableWhole) {
  const Sentencia s = SentenciaSimilaresEmbebida(QStringLiteral("Precio1"), "101");
  const auto t =
      tsql::translateBatch(gDB().SS_TSinonimos(s.texto),
                           [](const QString&) -> const tsql::TableInfo* { return nullptr; });
  ASSERT_FALSE(t.error);
  ASSERT_EQ(t.statements.size(), 1u);
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  {
    tsql::Session sesion(db);  // the collations the statement names
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + t.statements[0].sql.toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    QStringList plan;
    while (sqlite3_step(st) == SQLITE_ROW)
      plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    for (const QString& paso : plan)
      EXPECT_TRUE((!paso.startsWith(QLatin1String("SCAN ")) || paso == QLatin1String("SCAN A")) &&
                  !paso.contains(QLatin1String("AUTOMATIC")))
          << plan.join('\n').toStdString();
  }
  sqlite3_close(db);
}

}  // namespace
