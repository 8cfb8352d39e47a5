/*
 * Checks from tables of cases how a label printed by a scale is split into article code, quantity
 * and amount. DecodificaBalanza rewrites the code and both values in place, guided by a layout
 * name and a number of decimals, and notes in EstadoBalanza whether the text looked like a label.
 * AjustaCantidadBalanza takes the same kind of state and turns the quantity into what the
 * article's unit calls for. The shape test and the decimal divisor are also checked alone. Each
 * row starts from fresh variables, so the order of the rows does not matter.
 */
#include "voucher/entry/CodigoBalanza.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
  const char* tipo;
  const char* codigo;
  const char* parte;
  const char* cantidad;  // regional text of the result ("0" passed through)
  const char* importe;
};

// Values are compared as text with a decimal comma, and as std::string so that a failed row prints
// readably.
std::string Texto(vb::Currency c) { return c.toString().toStdString(); }

// Every layout on the same labels: 13 characters (S = 2), and with DECIMALESEAN 2.
const Caso kCasos[] = {
    {"2CCCCCTTTTTT0", "2012345678901", "01234", "1", "5678,9"},
    {"0CCCCCPPPPPP", "2012345678901", "01234", "567,89", "0"},
    {"0CCCCCTTTTT", "2012345678901", "12345", "1", "678,9"},
    {"CCCCCTTTTTT", "2012345678901", "01234", "1", "678,9"},
    {"CCCC0TTTTTT", "2012345678901", "0123", "1", "0"},
    {"CCCCCCTTTTT", "2012345678901", "012345", "1", "678,9"},
    {"CCCCC0PPPPP", "2012345678901", "0123", "0", "0"},
    {"CCCCC0QQQQQ", "2012345678901", "01234", "0", "0"},
    {"CCCCCCPPPPP", "2012345678901", "012345", "67,89", "0"},
    {"CCCCCTTTTT", "2012345678901", "12345", "1", "678,9"},
    {"CCCCTTTTT", "2012345678901", "2345", "1", "678,9"},
    {"CCCCCCQQQQQ", "2012345678901", "012345", "678,9", "0"},
    {"00CCCCPPPPP", "2012345678901", "2345", "67,89", "0"},
    {"00CCCCQQQQQ", "2012345678901", "2345", "678,9", "0"},
    {"0CCCCCPPPPP", "2012345678901", "12345", "67,89", "0"},
    {"0CCCCCQQQQQ", "2012345678901", "12345", "678,9", "0"},
    {"7CCCPPPPPP", "2012345678901", "123", "67,89", "0"},
    {"CCCCCPPPPPP", "2012345678901", "12345", "67,89", "0"},
    // 12 characters: S = 1
    {"2CCCCCTTTTTT0", "012345678901", "01234", "1", "5678,9"},
    {"CCCCCTTTTTT", "012345678901", "01234", "1", "5678,9"},
    {"0CCCCCPPPPP", "012345678901", "12345", "67,89", "0"},
    // a leading minus signs the values; unsigned totals stay positive
    {"0CCCCCPPPPP", "-2012345678901", "12345", "-67,89", "0"},
    {"2CCCCCTTTTTT0", "-2012345678901", "01234", "-1", "-5678,9"},
    {"CCCCCCTTTTT", "-2012345678901", "012345", "-1", "678,9"},
    {"0CCCCCPPPPP", "-012345678901", "12345", "-67,89", "0"},
    // layout names in any case
    {"0cccccppppp", "2012345678901", "12345", "67,89", "0"},
    // no layout named: nothing changes
    {"", "2012345678901", "2012345678901", "0", "0"},
    {"XYZ", "2012345678901", "2012345678901", "0", "0"},
};

// With 0CCCCCPPPPP, 2012345678901 skips two characters, gives 12345 as the code and 67890 / 1000 =
// 67,89 as the quantity; the last digit is left out. Read as TTTTT, the same digits are an amount,
// 67890 / 100 = 678,9, with quantity 1.
TEST(CodigoBalanza, CadaDisposicionDaSuCodigoYSusValores) {
  for (const Caso& c : kCasos) {
    // The call overwrites its argument, so each row decodes a copy and the trace below uses
    // c.codigo, which still holds the label.
    QString codigo = QString::fromLatin1(c.codigo);
    vb::Currency cantidad, importe;
    EstadoBalanza estado;
    DecodificaBalanza(codigo, cantidad, importe, estado, QString::fromLatin1(c.tipo),
                      QStringLiteral("2"));
    SCOPED_TRACE(std::string(c.tipo) + " " + c.codigo);
    EXPECT_EQ(codigo.toStdString(), c.parte);
    EXPECT_EQ(Texto(cantidad), c.cantidad);
    EXPECT_EQ(Texto(importe), c.importe);
    // Holds also for the rows with an empty or unknown layout: the flag tells the shape of the
    // text, not that it was decoded.
    EXPECT_TRUE(estado.candidato);
  }
}

TEST(CodigoBalanza, SoloLasFormasDeEtiquetaSonCandidatas) {
  const std::pair<const char*, bool> casos[] = {
      {"2012345678901", true},   {"-2012345678901", true}, {"0012345678901", true},
      {"-012345678901", true},   {"7890001000101", true},  {"ABCDEFGHIJKL", true},
      {"7790001000101", false},  {"3012345678901", false}, {"12-3456789012", false},
      {"20123456789.1", false},  {"2012/45678901", false}, {"201234$678901", false},
      {"3*012345678901", false}, {"12345", false},         {"201234567890A", false},
  };
  for (const auto& [codigo, esperado] : casos)
    EXPECT_EQ(EsCandidatoBalanza(QString::fromLatin1(codigo)), esperado) << codigo;
}

TEST(CodigoBalanza, UnaEtiquetaQueNoEsCandidataNoCambia) {
  QString codigo = QStringLiteral("7790001000101");
  // The 7 shows that a refused label leaves the caller's quantity alone instead of clearing it.
  vb::Currency cantidad = 7, importe;
  EstadoBalanza estado;
  DecodificaBalanza(codigo, cantidad, importe, estado, QStringLiteral("0CCCCCPPPPP"), {});
  EXPECT_EQ(codigo, QStringLiteral("7790001000101"));
  EXPECT_EQ(cantidad, vb::Currency(7));
  EXPECT_FALSE(estado.candidato);
}

// One to four decimals give 10 to 10000. Empty, non-numeric, negative or larger settings give 1,
// which leaves the value undivided.
TEST(CodigoBalanza, DivisorDeDecimales) {
  const std::pair<const char*, int> casos[] = {{"", 1},    {"0", 1},    {"1", 10},
                                               {"2", 100}, {"3", 1000}, {"4", 10000},
                                               {"x", 1},   {"7", 1},    {"-1", 1}};
  for (const auto& [decimales, divisor] : casos)
    EXPECT_EQ(DivisorBalanza(QString::fromLatin1(decimales)), vb::Currency(divisor)) << decimales;
}

// The kilogram unit is "   2". For an article in another unit, or with none, 1,25 kilograms become
// 1250 grams under the 0CCCCC layouts with P, while Q drops to the whole number 1. The 00CCCC
// layout keeps 1,25.
TEST(CodigoBalanza, AjusteALaUnidadDelArticulo) {
  struct Ajuste {
    const char* tipo;
    const char* unidad;
    const char* antes;
    const char* despues;
  };
  const Ajuste casos[] = {
      {"0CCCCCPPPPP", "   1", "1,25", "1250"}, {"0CCCCCPPPPPP", "1", "1,25", "1250"},
      {"0CCCCCQQQQQ", "   1", "1,25", "1"},    {"0CCCCCPPPPP", "   2", "1,25", "1,25"},
      {"00CCCCPPPPP", "   1", "1,25", "1,25"}, {"0CCCCCPPPPP", "", "1,25", "1250"},
  };
  for (const Ajuste& a : casos) {
    vb::Currency cantidad = vb::Currency::fromString(QString::fromLatin1(a.antes));
    EstadoBalanza estado;
    // Set by hand because no label is decoded in this test.
    estado.decodificado = true;
    AjustaCantidadBalanza(cantidad, estado, QString::fromLatin1(a.tipo),
                          QString::fromLatin1(a.unidad), QStringLiteral("   2"));
    EXPECT_EQ(Texto(cantidad), a.despues) << a.tipo << " " << a.unidad;
  }
}

}  // namespace
