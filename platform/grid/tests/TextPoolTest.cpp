// The grid's text pool: one copy per distinct text, each gone with its last use, and the
// cells that share one unchanged by what happens to the others.

#include "platform/grid/FlexGrid.h"
#include "platform/grid/TextPool.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

TEST(TextPool, ADistinctTextIsKeptOnceUntilItsLastUse) {
  grid::TextPool pool;
  const quint32 a = pool.Add(QStringLiteral("101"));
  EXPECT_EQ(pool.Add(QString::fromLatin1("101")), a);
  const quint32 b = pool.Add(QStringLiteral("108"));
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.Count(), 2);
  pool.Release(a);
  EXPECT_EQ(pool.Text(a), QStringLiteral("101"));
  pool.Release(a);
  EXPECT_EQ(pool.Count(), 1);
  // The freed number serves the next new text, and the old one is new again.
  const quint32 c = pool.Add(QStringLiteral("abc"));
  EXPECT_EQ(c, a);
  EXPECT_EQ(pool.Text(c), QStringLiteral("abc"));
  EXPECT_NE(pool.Add(QStringLiteral("101")), c);
  EXPECT_EQ(pool.Text(b), QStringLiteral("108"));
}

// Thousands of texts coming and going (the index grows and closes its gaps as they leave)
// against a plain map of the uses each text has.
TEST(TextPool, ManyTextsComingAndGoingStayFoundByTheirText) {
  grid::TextPool pool;
  std::map<QString, std::pair<quint32, int>> esperado;
  std::mt19937 azar(7);
  for (int paso = 0; paso < 60000; ++paso) {
    const QString t = QString::number(azar() % 3000);
    auto it = esperado.find(t);
    if (azar() % 3 != 0 || it == esperado.end()) {
      const quint32 id = pool.Add(t);
      if (it == esperado.end())
        esperado[t] = {id, 1};
      else {
        ASSERT_EQ(id, it->second.first) << t.toStdString();
        ++it->second.second;
      }
    } else {
      pool.Release(it->second.first);
      if (--it->second.second == 0) esperado.erase(it);
    }
    ASSERT_EQ(pool.Count(), qsizetype(esperado.size()));
  }
  for (const auto& [texto, uso] : esperado) {
    EXPECT_EQ(pool.Text(uso.first), texto);
    EXPECT_EQ(pool.Add(texto), uso.first) << texto.toStdString();
  }
}

TEST(TextPool, ATextWithRoomToGrowIsKeptAtItsOwnSize) {
  grid::TextPool pool;
  QString largo;
  largo.reserve(1000);
  largo += QStringLiteral("12");
  const quint32 id = pool.Add(largo);
  EXPECT_EQ(pool.Text(id), QStringLiteral("12"));
  EXPECT_LT(pool.Text(id).capacity(), 100);
  largo += QStringLiteral("3");
  EXPECT_EQ(pool.Text(id), QStringLiteral("12"));
}

TEST(FlexGridTexts, CellsSharingATextKeepItWhateverHappensToTheOthers) {
  grid::FlexGrid g;
  g.SetCols(4);
  g.SetRows(6);
  for (long r = 0; r < 6; ++r)
    for (long c = 0; c < 4; ++c) g.SetTextMatrix(r, c, QStringLiteral("x"));
  g.SetTextMatrix(1, 1, QStringLiteral("y"));
  g.SetTextMatrix(2, 2, QString());
  g.SetRows(4);  // rows 4 and 5 go
  g.SetCols(3);  // column 3 goes
  g.RemoveItem(3);
  g.AddItem(QStringLiteral("a\tx\t"), 1);
  g.SetTextMatrix(0, 0, QStringLiteral("x"));
  const QStringList esperado{"x x x", "a x ", "x y x", "x x "};
  for (long r = 0; r < g.Rows(); ++r) {
    QStringList fila;
    for (long c = 0; c < g.Cols(); ++c) fila << g.TextMatrix(r, c);
    EXPECT_EQ(fila.join(QLatin1Char(' ')), esperado.value(int(r))) << r;
  }
  EXPECT_EQ(g.Rows(), 4);
  g.Clear();
  EXPECT_EQ(g.TextMatrix(1, 1), QString());
  g.SetTextMatrix(1, 1, QStringLiteral("z"));
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("z"));
}

}  // namespace
