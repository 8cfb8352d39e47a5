// Fields by name: the answers remembered per thread must stay those of a fresh search, and
// the fields set up on first ask must read as fields set up at once.

#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace ado;

namespace {

FieldLayoutPtr layoutOf(std::initializer_list<const char*> names) {
  std::vector<EngineColumn> columns;
  for (const char* n : names) {
    EngineColumn c;
    c.name = QString::fromUtf8(n);
    columns.push_back(c);
  }
  return std::make_shared<const FieldLayout>(std::move(columns));
}

// Each name asked twice of each layout, as text and as Latin-1: the second answer, read
// back from what was remembered, is the first one's.
TEST(FieldNamesTest, RememberedAnswersAreThoseOfEachLayout) {
  const FieldLayoutPtr a = layoutOf({"IDARTICULO", "Descripcion", "Año", "AÑO"});
  const FieldLayoutPtr b = layoutOf({"UDBASE", "descripcion", "IdArticulo"});
  const QString largo(40, QLatin1Char('x'));
  const FieldLayoutPtr c = layoutOf({"X", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"});
  const struct {
    const char* name;
    int inA, inB, inC;
  } cases[] = {
      {"IdArticulo", 0, 2, -1}, {"DESCRIPCION", 1, 1, -1}, {"año", 2, -1, -1},
      {"UdBase", -1, 0, -1},    {"", -1, -1, -1},          {"x", -1, -1, 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& k : cases) {
      const QString name = QString::fromUtf8(k.name);
      const QByteArray latin1 = name.toLatin1();
      for (const auto& [layout, expected] : {std::pair{a, k.inA}, {b, k.inB}, {c, k.inC}}) {
        EXPECT_EQ(layout->indexOf(QStringView(name)), expected) << k.name << " round " << round;
        EXPECT_EQ(layout->indexOf(QLatin1StringView(latin1)), expected) << k.name;
      }
    }
    EXPECT_EQ(c->indexOf(QStringView(largo)), 1);
    EXPECT_EQ(c->indexOf(QLatin1StringView(largo.toLatin1())), 1);
  }
}

// The same buffer holding another name, or a layout freed and another built where it was,
// never gets the answer remembered for the old one.
TEST(FieldNamesTest, ANameRewrittenInPlaceOrANewLayoutIsAskedAfresh) {
  QString name = QStringLiteral("CODIGO");
  name.detach();
  const QChar* at = name.constData();
  char latin1[] = "CODIGO";
  FieldLayoutPtr first = layoutOf({"ID", "CODIGO", "NOMBRE"});
  EXPECT_EQ(first->indexOf(QStringView(name)), 1);
  EXPECT_EQ(first->indexOf(QLatin1StringView(latin1)), 1);
  name.replace(0, 6, QStringLiteral("NOMBRE"));
  std::memcpy(latin1, "NOMBRE", 6);
  ASSERT_EQ(name.constData(), at);
  EXPECT_EQ(first->indexOf(QStringView(name)), 2);
  EXPECT_EQ(first->indexOf(QLatin1StringView(latin1)), 2);
  for (int i = 0; i < 20; ++i) {  // the allocator tends to hand the same place back
    first = layoutOf({"NOMBRE", "CODIGO"});
    EXPECT_EQ(first->indexOf(QStringView(name)), 0);
    EXPECT_EQ(first->indexOf(QLatin1StringView(latin1)), 0);
    first = layoutOf({"ID", "NOMBRE"});
    EXPECT_EQ(first->indexOf(QStringView(name)), 1);
    EXPECT_EQ(first->indexOf(QLatin1StringView(latin1)), 1);
  }
}

// Fields set up on first ask: one object per column whatever the order of asking, by name
// as by position; iteration gives every column in order; a missing name still raises.
TEST(FieldNamesTest, FieldsSetUpOnFirstAskAreTheColumnsOfTheRow) {
  const FieldLayoutPtr layout = layoutOf({"ID", "CODIGO", "NOMBRE"});
  Recordset rs;
  rs.attach(nullptr, QStringLiteral("SELECT"), layout,
            {{QVariant(7), QVariant(QStringLiteral("A1")), QVariant()}}, adOpenForwardOnly,
            adLockReadOnly);
  Field& nombre = rs.Fields(QLatin1StringView("nombre"));
  EXPECT_EQ(&rs.Fields(2), &nombre);
  EXPECT_EQ(&rs.Fields(QStringLiteral("NOMBRE")), &nombre);
  EXPECT_EQ(nombre.Name(), QStringLiteral("NOMBRE"));
  EXPECT_TRUE(nombre.Value().isNull());
  EXPECT_EQ(rs.Fields(QLatin1StringView("codigo")).Value().toString(), QStringLiteral("A1"));
  QStringList names;
  int values = 0;
  for (Field& f : rs.Fields()) names << f.Name(), values += f.Value().isNull() ? 0 : 1;
  EXPECT_EQ(names, QStringList(
                       {QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")}));
  EXPECT_EQ(values, 2);
  EXPECT_EQ(&rs.Fields(2), &nombre);
  EXPECT_EQ(rs.Fields().Count(), 3);
  EXPECT_THROW(rs.Fields(QLatin1StringView("PRECIO")), Exception);
  EXPECT_THROW(rs.Fields(3), Exception);
  rs.Close();
  EXPECT_THROW(rs.Fields(), Exception);
}

}  // namespace
