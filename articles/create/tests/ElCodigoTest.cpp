// Codes of categories, brands, units, families, colours, sizes and sexes from their
// descriptions, on a fresh database: the ranges, the hierarchy and the rows added.

#include "articles/create/ElCodigo.h"
#include "articles/create/tests/BaseAlta.h"
#include "platform/dialogs/MsgBox.h"

#include <QMap>

namespace {

// The ranges of four-character codes, from the highest code of each first character.
TEST(SiguienteCodigoCuatro, RangosPorPrimerCaracter) {
  // maximos maps a first character to the highest code that begins with it; a character left out
  // has no codes yet.
  struct Caso {
    QMap<QChar, QString> maximos;
    const char* siguiente;
  };
  // Digits 1 to 9 are all used up here, which pushes the next code into the letters: A001, or B001
  // once A999 is taken too.
  QMap<QChar, QString> llenos;
  for (char d = '1'; d <= '9'; ++d) llenos[QChar(d)] = QString(QChar(d)) + "999";
  QMap<QChar, QString> conA = llenos;
  conA[QChar('A')] = QStringLiteral("A999");
  QMap<QChar, QString> letrasLlenas = llenos;
  // Both cases of the letters must be full before no code is left, and the answer is then an empty
  // string.
  for (char l = 'A'; l <= 'Z'; ++l) letrasLlenas[QChar(l)] = QString(QChar(l)) + "999";
  for (char l = 'a'; l <= 'z'; ++l) letrasLlenas[QChar(l)] = QString(QChar(l)) + "999";
  // The blank range is continued when it has codes ("   5" gives " 006"), but an empty table
  // starts at 1000. A full range passes to the next one with room: 1999 and 2999 are skipped and
  // 3007 gives 3008.
  const Caso casos[] = {
      {{}, "1000"},
      {{{QChar(' '), "   5"}}, " 006"},
      {{{QChar(' '), " 999"}}, "1000"},
      {{{QChar('1'), "1999"}}, "2000"},
      {{{QChar('1'), "1234"}}, "1235"},
      {llenos, "A001"},
      {conA, "B001"},
      {{{QChar('1'), "1999"}, {QChar('2'), "2999"}, {QChar('3'), "3007"}}, "3008"},
      {letrasLlenas, ""},
  };
  for (const Caso& c : casos) {
    // A null QVariant stands for a range without codes.
    const QString s = SiguienteCodigoCuatro(
        [&](QChar k) { return c.maximos.contains(k) ? QVariant(c.maximos[k]) : QVariant(); });
    EXPECT_EQ(s, QString::fromLatin1(c.siguiente)) << c.siguiente;
  }
}

// Arguments are the parent's code, the length of the new code and the highest existing sibling.
// The number fills what the parent leaves of that length: parent 01 and length 4 leave two digits,
// so 0109 is followed by 0110.
TEST(SiguienteCodigoFamilia, HijosDelPadreHastaNoventaYNueve) {
  EXPECT_EQ(SiguienteCodigoFamilia(QString(), 2, QVariant()), QStringLiteral("01"));
  EXPECT_EQ(SiguienteCodigoFamilia(QString(), 4, QVariant()), QStringLiteral("0001"));
  EXPECT_EQ(SiguienteCodigoFamilia(QString(), 2, QStringLiteral("07")), QStringLiteral("08"));
  EXPECT_EQ(SiguienteCodigoFamilia(QStringLiteral("01"), 4, QVariant()), QStringLiteral("0101"));
  EXPECT_EQ(SiguienteCodigoFamilia(QStringLiteral("01"), 4, QStringLiteral("0109")),
            QStringLiteral("0110"));
  // a 100th child would be one character too long: there is none
  EXPECT_EQ(SiguienteCodigoFamilia(QStringLiteral("01"), 4, QStringLiteral("0199")), QString());
  EXPECT_EQ(SiguienteCodigoFamilia(QString(), 2, QStringLiteral("99")), QString());
}

// An empty text counts as F, while an unknown word gives U. Blanks are not trimmed, so " M" is U
// although "MEN" is M.
TEST(CodigoSexo, PalabrasSinImportarMayusculas) {
  const std::pair<const char*, const char*> casos[] = {
      {"", "F"},  {"masculino", "M"}, {"Female", "F"}, {"Derecha", "D"},
      {"i", "I"}, {" M", "U"},        {"otro", "U"},   {"MEN", "M"}};
  for (const auto& [d, c] : casos) EXPECT_EQ(CodigoSexo(d), QString::fromLatin1(c)) << d;
}

class ElCodigoBase : public BaseAlta {};

TEST_F(ElCodigoBase, RubroNuevoExistenteYComoSeTipeo) {
  QString d = QStringLiteral("Bebidas");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), QStringLiteral("1000"));
  d = QStringLiteral("BEBIDAS");  // the database compares without regard to case
  EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_RUBROS"), d), QStringLiteral("1000"));
  // Apostrophes, quotes and commas are stored as typed, and found again.
  for (const char* tipeada : {"D'Oro", "Vino's \"tinto\", seco"}) {
    // The first call adds the row and the second must find it by the same text. A quoting error in
    // either statement would show as an empty code, a changed description or a second row.
    d = QString::fromUtf8(tipeada);
    const QString codigo = ElCodigo(QStringLiteral("v_ta_rubros"), d);
    ASSERT_FALSE(codigo.isEmpty()) << tipeada;
    EXPECT_EQ(d, QString::fromUtf8(tipeada));
    EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_TA_RUBROS WHERE IDRUBRO = '" + codigo + "'"), d);
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), codigo) << tipeada;
  }
  // Bebidas and the two quoted names; BEBIDAS added none.
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_RUBROS"), 3);
}

// Each table is numbered from its own codes: the brand continues the blank range after "   5",
// while the unit gets 1000. An unknown table name gives an empty code.
TEST_F(ElCodigoBase, MarcaYUnidadConRangoEnBlanco) {
  ejecuta("INSERT INTO V_TA_TIPOARTICULO (IdTipo, DESCRIPCION) VALUES ('   5', 'X')");
  QString d = QStringLiteral("Acme");
  EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), d), QStringLiteral(" 006"));
  d = QStringLiteral("Caja");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_unidad"), d), QStringLiteral("1000"));
  d = QStringLiteral("x");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_otra"), d), QString());
}

TEST_F(ElCodigoBase, FamiliasPorNivelesBajoSuPadre) {
  // Separates the levels of a family path inside one description.
  const QChar s(0xFF);
  QString d = QStringLiteral("Almacen") + s + QStringLiteral("Fideos");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), d), QStringLiteral("0101"));
  // The description is passed by reference and comes back holding just the last level.
  EXPECT_EQ(d, QStringLiteral("Fideos"));
  // the same second level under another parent is a family of its own
  d = QStringLiteral("Limpieza") + s + QStringLiteral("Fideos");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), d), QStringLiteral("0201"));
  // Two parents, 01 and 02, each with its own Fideos: 0101 and 0201.
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_FAMILIAS"), 4);
  ejecuta("DELETE FROM V_TA_FAMILIAS");
  // an upper level left blank: the level is numbered without a parent
  d = QStringLiteral(" ") + s + QStringLiteral("Suelto");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), d), QStringLiteral("0001"));
}

TEST_F(ElCodigoBase, UnPadreConNoventaYNueveHijosNoRecibeOtro) {
  ejecuta("INSERT INTO V_TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('01', 'Almacen')");
  // Fills 0101 to 0199. Both %1 markers take the same two-digit number, so the descriptions run
  // from H01 to H99.
  for (int i = 1; i <= 99; ++i)
    ejecuta(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES "
                           "('01%1', 'H%1')")
                .arg(i, 2, 10, QLatin1Char('0')));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("ya tiene 99 subfamilias"));
  QString d = QStringLiteral("Almacen") + QChar(0xFF) + QStringLiteral("Nueva");
  EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), d), QString());
  // No longer code such as 01100 may have been written for the hundredth child.
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE LEN(IDFAMILIA) > 4"), 0);
}

// The key is built from the trimmed description, so padded texts meet in one row. A colour's VALOR
// keeps the blanks as typed, whereas a size's is trimmed.
TEST_F(ElCodigoBase, ColoresYTallesUnaSolaFila) {
  QString d = QStringLiteral("  Rojo  ");
  const QString uno = QStringLiteral("1").rightJustified(25);
  EXPECT_EQ(ElCodigo(QStringLiteral("Color"), d), uno);
  EXPECT_EQ(texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_Rojo'"),
            QStringLiteral("  Rojo  "));
  // Set again because the call can rewrite its argument; the second search must start from the
  // padded text.
  d = QStringLiteral("  Rojo  ");
  EXPECT_EQ(ElCodigo(QStringLiteral("color"), d), uno);  // found again, not added twice
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'COLOR%'"), 1);
  d = QStringLiteral(" XL ");
  // Sizes are numbered apart from colours, so the first size is 1 again and the next one 2.
  EXPECT_EQ(ElCodigo(QStringLiteral("Talle"), d), uno);
  d = QStringLiteral("M");
  EXPECT_EQ(ElCodigo(QStringLiteral("Talle"), d), QStringLiteral("2").rightJustified(25));
  EXPECT_EQ(texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_XL'"),
            QStringLiteral("XL"));
  // Blanks alone are no description: no code is given.
  d = QStringLiteral("   ");
  EXPECT_EQ(ElCodigo(QStringLiteral("Color"), d), QString());
}

}  // namespace
