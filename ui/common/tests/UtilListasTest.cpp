#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "ui/common/UtilListas.h"
#include "ui/common/tests/BaseUiComun.h"

namespace {

class NivelesFamiliaTest : public BaseUiComun {
 protected:
  void Niveles(const QStringList& anchos) {
    for (int i = 0; i < 6; ++i)
      GrabaDfg(QStringLiteral("FLIA_NIVEL%1").arg(i + 1), anchos.value(i));
    CargaNivelesFamilia();
    CargaLongitudesFamilia();
  }
};

TEST_F(NivelesFamiliaTest, ParentFamilyByCodeLength) {
  struct Caso {
    QStringList anchos;
    const char* codigo;
    const char* padre;
  };
  const Caso casos[] = {
      {{"2", "2", "3", "0", "0", "0"}, "0102003", "0102"},
      {{"2", "2", "3", "0", "0", "0"}, "0102", "01"},
      {{"2", "2", "3", "0", "0", "0"}, "01", ""},
      {{"2", "2", "3", "0", "0", "0"}, "01020", ""},
      {{"2", "0", "3", "", "x", ""}, "01", ""},  // L2 equals L1: the first test wins
      {{"2", "0", "3", "", "x", ""}, "01003", "01"},
      {{"1", "1", "1", "1", "1", "1"}, "123456", "12345"},
      {{"1", "1", "1", "1", "1", "1"}, "1234567", ""},
  };
  for (const auto& c : casos) {
    Niveles(c.anchos);
    EXPECT_EQ(ObtieneFamiliaPadre(QString::fromUtf8(c.codigo)).toStdString(), c.padre)
        << c.codigo << " " << c.anchos.join(',').toStdString();
  }
}

TEST(LimpiaFilaDesdeColumna, EmptiesTheRestOfTheRowOnly) {
  struct Caso {
    long desde;
    QStringList fila1;
  };
  const Caso casos[] = {{2, {"a", "b", "", ""}},
                        {0, {"", "", "", ""}},
                        {-3, {"", "", "", ""}},
                        {4, {"a", "b", "c", "d"}},
                        {9, {"a", "b", "c", "d"}}};
  const QStringList filas[] = {{"0", "1", "2", "3"}, {"a", "b", "c", "d"}, {"x", "y", "z", "w"}};
  auto fila = [](const grid::FlexGrid& g, long f) {
    QStringList textos;
    for (long c = 0; c < g.Cols(); ++c) textos << g.TextMatrix(f, c);
    return textos;
  };
  for (const auto& c : casos) {
    grid::FlexGrid g;
    g.SetRows(3);
    g.SetCols(4);
    for (long f = 0; f < 3; ++f) g.AddItem(filas[f].join('\t'), f);
    g.SetRows(3);
    LimpiaFilaDesdeColumna(g, 1, c.desde);
    EXPECT_EQ(fila(g, 1), c.fila1) << c.desde;
    EXPECT_EQ(fila(g, 0), filas[0]);
    EXPECT_EQ(fila(g, 2), filas[2]);
  }
}

TEST(LimpiaFilaDesdeColumna, ARowOutsideTheGridIsTheGridsError) {
  grid::FlexGrid g;
  EXPECT_THROW(LimpiaFilaDesdeColumna(g, 5, 0), vb::RuntimeError);
}

TEST(BuscaEnListaTotales, TrimmedCodesWithoutMarksAndCase) {
  gListaTotales = {{QStringLiteral("  ROP"), QStringLiteral("3")},
                   {QString(QChar(0xFF)) + QStringLiteral("calz") + QChar(0), QStringLiteral("1")},
                   {QStringLiteral("CALZ"), QStringLiteral("9")}};
  EXPECT_EQ(BuscaEnListaTotales(QStringLiteral("rop ")), 0);
  EXPECT_EQ(BuscaEnListaTotales(QStringLiteral("CALZ")), 1);
  EXPECT_EQ(BuscaEnListaTotales(QStringLiteral("ACC")), -1);
  gListaTotales.clear();
  EXPECT_EQ(BuscaEnListaTotales(QStringLiteral("ROP")), -1);
}

class CargaListaTest : public BaseUiComun {
 protected:
  void SetUp() override {
    BaseUiComun::SetUp();
    ejecuta(QStringLiteral(
        "CREATE TABLE MARCAS_PRUEBA (CODIGO varchar(25) NOT NULL, DESCRIPCION varchar(60) NULL)"));
  }
  ado::RecordsetPtr Abre(const QString& donde) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MARCAS_PRUEBA ") + donde,
                         rs);
    return rs;
  }
};

TEST_F(CargaListaTest, EachLineCarriesItsCodeOutOfSight) {
  ejecuta(
      QStringLiteral("INSERT INTO MARCAS_PRUEBA VALUES ('12', 'Acme'), ('7', NULL), "
                     "('300', 'Zeta')"));
  QComboBox combo;
  QListWidget lista;
  for (QWidget* control : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&lista)}) {
    auto rs = Abre(QStringLiteral("ORDER BY CODIGO"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(CargaListaDesdeRecordset(control, *rs, QStringLiteral("DESCRIPCION"),
                                         QStringLiteral("CODIGO")));
    gDB().CierraRecordset(rs);
  }
  ASSERT_EQ(combo.count(), 2);  // the Null description is skipped
  const QString linea = combo.itemText(0);
  EXPECT_EQ(linea.size(), 225);
  EXPECT_EQ(linea.left(200).trimmed(), QStringLiteral("Acme"));
  EXPECT_EQ(linea.mid(200), QString(23, QLatin1Char(' ')) + QStringLiteral("12"));
  EXPECT_EQ(combo.itemText(1).mid(200).trimmed(), QStringLiteral("300"));
  EXPECT_EQ(combo.currentIndex(), 0);
  ASSERT_EQ(lista.count(), 2);
  EXPECT_EQ(lista.item(1)->text(), combo.itemText(1));
  EXPECT_EQ(lista.currentRow(), 0);
}

TEST_F(CargaListaTest, EmptyRecordsetLeavesTheListAndNullTextsEmptyIt) {
  QComboBox combo;
  combo.addItem(QStringLiteral("previo"));
  auto vacio = Abre(QString());
  ASSERT_TRUE(vacio);
  EXPECT_FALSE(CargaListaDesdeRecordset(&combo, *vacio, QStringLiteral("DESCRIPCION"),
                                        QStringLiteral("CODIGO")));
  EXPECT_EQ(combo.count(), 1);
  gDB().CierraRecordset(vacio);

  ejecuta(QStringLiteral("INSERT INTO MARCAS_PRUEBA VALUES ('1', NULL), ('2', NULL)"));
  auto nulos = Abre(QString());
  EXPECT_TRUE(CargaListaDesdeRecordset(&combo, *nulos, QStringLiteral("DESCRIPCION"),
                                       QStringLiteral("CODIGO")));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
  gDB().CierraRecordset(nulos);

  // A field the recordset lacks: the error's text in a box, and false.
  auto rs = Abre(QString());
  cajas_->expectMsgBox(1);
  EXPECT_FALSE(
      CargaListaDesdeRecordset(&combo, *rs, QStringLiteral("NO_EXISTE"), QStringLiteral("CODIGO")));
  cajas_->verify();
  EXPECT_TRUE(combo.updatesEnabled());
  gDB().CierraRecordset(rs);
}

}  // namespace
