/*
 * Checks that ConvierteMoneda and stock::Moneda read amount texts exactly as a reference built
 * from the general numeric test and parser does, under two Spanish regional settings. Each text
 * goes through both paths with the same settings in force. A value out of range in the reference
 * and an exception in the tested functions both become an empty optional, so refusals can be
 * compared like values.
 */
#include "data/Dll_Utiles.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DecimalNumber.h"
#include "platform/vb/Regional.h"
#include "stock/LiteralStock.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What an amount's text reads as through the general test and reading alone; nothing when
// the reading raises (a number beyond the type's range).
std::optional<vb::Currency> Lectura(const QString& texto, const vb::Regional& r) {
  // The numeric test below receives no settings, so the caller must have made r the current ones
  // before calling.
  const QString t = texto.trimmed();
  vb::DecimalNumber d;
  if (t.isEmpty() || !vb::IsNumeric(t) || !vb::parseRegionalNumber(t, r, &d)) return vb::Currency();
  qint64 s = 0;
  // Amounts are whole ten-thousandths in 64 bits, so 12,5 becomes 125000; the conversion returns
  // false when the scaled value does not fit.
  if (!d.toScaled(4, &s)) return std::nullopt;
  return vb::Currency::fromScaled(s);
}

// The reading is passed as a callable so that it runs inside the try block, and whatever it throws
// becomes an empty optional.
template <class Lee>
std::optional<vb::Currency> Leido(Lee&& lee) {
  try {
    return lee();
  } catch (...) {
    return std::nullopt;
  }
}

// Plain cells are read at once; every text must still read as the general reading reads it.
TEST(Moneda, LaLecturaDirectaLeeLoQueLaGeneral) {
  // 1,23455 and 1,23465 lie halfway between two amounts: rounding halves to even gives 1,2346 for
  // both, rounding them up gives 1,2346 and 1,2347, so a differing rule shows.
  const char* const textos[] = {"0",
                                "7",
                                "-3",
                                "007",
                                "-0",
                                "12,5",
                                "12.5",
                                ",5",
                                "5,",
                                "-,5",
                                "-5,",
                                "1,23456",
                                "1,23455",
                                "1,23465",
                                "-2,00005",
                                "1.234,5",
                                "1,234.5",
                                " 4 ",
                                "4 ",
                                "-",
                                ",",
                                "",
                                "1,2,3",
                                "1-",
                                "+4",
                                "99999999999999",
                                "12345678901234,5678",
                                "$5",
                                "5e2",
                                "&H10",
                                "(3)",
                                "abc"};
  for (const vb::Regional& r : {vb::Regional::spanish(), vb::Regional::spanishWithPoint()}) {
    // Holds for one pass of the loop, and keeps the current settings equal to the r that is handed
    // to the reference.
    const vb::ScopedRegional regional(r);
    for (const char* t : textos) {
      const QString texto = QString::fromLatin1(t);
      EXPECT_EQ(Leido([&] { return gUtiles().ConvierteMoneda(texto); }), Lectura(texto, r))
          << t << " decimal " << r.decimalSeparator.toLatin1();
      EXPECT_EQ(Leido([&] { return stock::Moneda(texto); }), Lectura(texto, r)) << t;
      EXPECT_EQ(gUtiles().EsNumerico(texto), vb::IsNumeric(texto)) << t;
    }
  }
}

}  // namespace
