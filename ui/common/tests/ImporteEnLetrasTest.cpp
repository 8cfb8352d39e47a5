/*
 * Checks the wording of numbers and money amounts in Spanish. Whole numbers are tried first, as
 * qint64 and then as text read in the regional format in force; the amounts add the currency, the
 * hundredths and a fixed width. Text input depends on the active vb::ScopedRegional, so each such
 * test sets one before converting. The expected words carry no accents.
 */
#include <gtest/gtest.h>

#include "platform/vb/Regional.h"
#include "ui/common/ImporteEnLetras.h"

namespace {

struct CasoNumero {
  qint64 numero;
  const char* letras;
};

TEST(ConvierteNumeroEnLetras, WordsEveryRangeOfTheTables) {
  // The cases sit where the wording changes: 100 is "cien" but 101 "ciento un", 1000 is "mil"
  // without "un" while 1000000 is "un millon", and one is always "un", also inside "veintiun".
  // Larger numbers are built in groups: 2500001 is 2 millions, 500 thousands and 1.
  const CasoNumero casos[] = {
      {0, "cero"},
      {1, "un"},
      {9, "nueve"},
      {10, "diez"},
      {11, "once"},
      {15, "quince"},
      {16, "dieciseis"},
      {19, "diecinueve"},
      {20, "veinte"},
      {21, "veintiun"},
      {22, "veintidos"},
      {30, "treinta"},
      {45, "cuarenta y cinco"},
      {99, "noventa y nueve"},
      {100, "cien"},
      {101, "ciento un"},
      {115, "ciento quince"},
      {116, "ciento dieciseis"},
      {123, "ciento veintitres"},
      {200, "doscientos"},
      {555, "quinientos cincuenta y cinco"},
      {1000, "mil"},
      {1001, "mil un"},
      {1100, "mil cien"},
      {1234, "mil doscientos treinta y cuatro"},
      {2000, "dos mil"},
      {21000, "veintiun mil"},
      {100000, "cien mil"},
      {999999, "novecientos noventa y nueve mil novecientos noventa y nueve"},
      {1000000, "un millon"},
      {1500000, "un millon quinientos mil"},
      {2000000, "dos millones"},
      {2500001, "dos millones quinientos mil un"},
      {21000000, "veintiun millones"},
      {1000000000, "mil millones"},
      {999999999999,
       "novecientos noventa y nueve mil novecientos noventa y nueve millones "
       "novecientos noventa y nueve mil novecientos noventa y nueve"},
      {-12, "menos doce"},
      {-1000, "menos mil"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ConvierteNumeroEnLetras(c.numero).toStdString(), c.letras) << c.numero;
}

TEST(ConvierteNumeroEnLetras, BeyondTwelveDigitsKeepsTheHighDigits) {
  // The casts pick the qint64 overload over the text one. In the second number the millions and
  // thousands are zero and leave no words between "billones" and "cinco".
  EXPECT_EQ(ConvierteNumeroEnLetras(qint64(1000000000000)).toStdString(), "un billon");
  EXPECT_EQ(ConvierteNumeroEnLetras(qint64(2000000000005)).toStdString(), "dos billones cinco");
  // The smallest qint64 has no positive counterpart, so it can't simply be negated like -12; the
  // test asks only that some text comes back.
  EXPECT_FALSE(ConvierteNumeroEnLetras(std::numeric_limits<qint64>::min()).isEmpty());
}

TEST(ConvierteNumeroEnLetras, ReadsTextInTheRegionalFormat) {
  {
    // The inner block ends this regional setting before the one with the point begins.
    vb::ScopedRegional coma(vb::Regional::spanish());
    EXPECT_EQ(ConvierteNumeroEnLetras(QStringLiteral("1.234")).toStdString(),
              "mil doscientos treinta y cuatro");
    EXPECT_EQ(ConvierteNumeroEnLetras(QStringLiteral("abc")).toStdString(), "cero");
    // The fraction is cut, not rounded: 0,9 stays at zero.
    EXPECT_EQ(ConvierteNumeroEnLetras(QStringLiteral("0,9")).toStdString(), "cero");
  }
  vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
  EXPECT_EQ(ConvierteNumeroEnLetras(QStringLiteral("1,234")).toStdString(),
            "mil doscientos treinta y cuatro");
}

struct CasoImporte {
  const char* importe;  // written with "," for the decimal separator and "." for grouping
  const char* moneda;   // nullptr: not given
  const char* letras;
};

// The same amounts under both separators: the amount is read as a number each time.
TEST(ConvierteImporteEnLetras, WordedUnderCommaAndPoint) {
  // Hundredths are cut too, 1234,567 giving 56/100. Zero hundredths are worded only if no decimal
  // separator was typed: "1234" ends in "con 00/100", while "1234,00" and "100," end at the
  // currency. The minus sign comes from the whole part, so "-0,50" loses it. A currency is
  // trimmed, but an empty one still leaves its two surrounding spaces.
  const CasoImporte casos[] = {
      {"1234,56", "pesos", "mil doscientos treinta y cuatro pesos con 56/100"},
      {"1234,5", "pesos", "mil doscientos treinta y cuatro pesos con 50/100"},
      {"1234,567", "pesos", "mil doscientos treinta y cuatro pesos con 56/100"},
      {"1234,00", "pesos", "mil doscientos treinta y cuatro pesos"},
      {"1234", "pesos", "mil doscientos treinta y cuatro pesos con 00/100"},
      {"1.234,56", "pesos", "mil doscientos treinta y cuatro pesos con 56/100"},
      {"1234,56", nullptr, "mil doscientos treinta y cuatro con 56/100"},
      {"1234,56", "", "mil doscientos treinta y cuatro  con 56/100"},
      {"0,75", "pesos", "cero pesos con 75/100"},
      {"-12,50", "pesos", "menos doce pesos con 50/100"},
      {"-0,50", "pesos", "cero pesos con 50/100"},
      {"21000", "pesos", "veintiun mil pesos con 00/100"},
      {"1 500 000", "pesos", "un millon quinientos mil pesos con 00/100"},
      {"2 500 001", "pesos", "dos millones quinientos mil un pesos con 00/100"},
      {"1 000 000 000", "pesos", "mil millones pesos con 00/100"},
      {"100,", "pesos", "cien pesos"},
      {"1,01", " dolares ", "un dolares con 01/100"},
  };
  const vb::Regional regionales[] = {vb::Regional::spanish(), vb::Regional::spanishWithPoint()};
  for (const auto& regional : regionales) {
    vb::ScopedRegional ambito(regional);
    const bool punto = regional.decimalSeparator == QLatin1Char('.');
    for (const auto& c : casos) {
      QString importe = QString::fromUtf8(c.importe);
      if (punto) {
        // Both marks are exchanged in one pass, "1.234,56" becoming "1,234.56"; two successive
        // replacements would merge them into one mark.
        for (QChar& ch : importe) {
          if (ch == QLatin1Char(','))
            ch = QLatin1Char('.');
          else if (ch == QLatin1Char('.'))
            ch = QLatin1Char(',');
        }
      }
      // An absent currency and an empty one differ by a space in the result, so nullptr must
      // become nullopt and not an empty string.
      const auto moneda =
          c.moneda ? std::optional<QString>(QString::fromUtf8(c.moneda)) : std::nullopt;
      EXPECT_EQ(
          ConvierteImporteEnLetras(importe, 0, moneda, QStringLiteral("centavos")).toStdString(),
          c.letras)
          << importe.toStdString() << (punto ? " (point)" : " (comma)");
    }
  }
}

TEST(ConvierteImporteEnLetras, WidthPadsOrCuts) {
  vb::ScopedRegional coma(vb::Regional::spanish());
  // The full text has 22 characters and loses its last two at width 20; below, the 11 characters
  // of "cinco pesos" get three spaces at the end to reach 14.
  EXPECT_EQ(ConvierteImporteEnLetras(QStringLiteral("5"), 20, QStringLiteral("pesos")),
            QStringLiteral("cinco pesos con 00/1"));
  EXPECT_EQ(ConvierteImporteEnLetras(QStringLiteral("5,00"), 14, QStringLiteral("pesos")),
            QStringLiteral("cinco pesos   "));
}

}  // namespace
