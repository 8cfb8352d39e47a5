/*
 * Checks the shared text formatters for amounts, dates, hours and minutes against tables of cases.
 * Most tests walk a table once per regional setting, holding a vb::ScopedRegional for the length
 * of each pass, so the same expectations are tried under a comma and a point. The money tests also
 * depend on two globals, the currency digits in gEntornoComun() and gCantidadDecimales, which the
 * first fixture puts back afterwards. The minutes test instead depends on a stored setting,
 * written before each call.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/vb/Format.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/Formatos.h"
#include "ui/common/tests/BaseUiComun.h"
#include "ui/common/tests/Separadores.h"

using prueba_comun::EnRegional;
using prueba_comun::kRegionales;
using prueba_comun::NombreRegional;

namespace {

// Copies both globals by value before a test and writes them back after it, so a test may change
// them freely without altering the result of the next one.
class FormatosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guardado_ = gEntornoComun();
    decimales_ = gCantidadDecimales;
  }
  void TearDown() override {
    gEntornoComun() = guardado_;
    gCantidadDecimales = decimales_;
  }
  EntornoComun guardado_;
  QString decimales_;
};

struct CasoMoneda {
  const char* importe;
  int decimales;
  bool miles;
  const char* esperado;
};

TEST_F(FormatosTest, FmtMonedaRoundsHalfToEvenAndGroupsUnderCommaAndPoint) {
  // The two sources of decimals get different values, 3 and 2, so that the cases with -1 and 0
  // show which one was used.
  gCantidadDecimales = QStringLiteral("3");
  gEntornoComun().digitosMoneda = 2;
  // Ties go to the even neighbour: with -2, which leaves no decimals, 1234,5 gives 1234 but 1235,5
  // gives 1236; with two decimals, 1234,565 gives 1234,56 and 1234,575 gives 1234,58. An empty
  // amount counts as zero, and grouping already in the input is read and dropped unless miles asks
  // for it.
  const CasoMoneda casos[] = {
      {"1234,5", 2, true, "1.234,50"},   {"1234,5", 2, false, "1234,50"},
      {"1234,5", -2, true, "1.234"},     {"1235,5", -2, true, "1.236"},
      {"1234,5", -2, false, "1234"},     {"1234,565", 2, false, "1234,56"},
      {"1234,575", 2, false, "1234,58"}, {"1234,567", 2, false, "1234,57"},
      {"-1234,5", 2, true, "-1.234,50"}, {"1234567,891", 2, true, "1.234.567,89"},
      {"0,5", 2, false, "0,50"},         {"", 2, false, "0,00"},
      {"1234,5", 0, false, "1234,50"},    // 0: the locale's currency digits
      {"1234,5", -1, false, "1234,500"},  // -1: the session's decimals
      {"1.234,5", 1, false, "1234,5"},
  };
  for (const auto& regional : kRegionales) {
    vb::ScopedRegional ambito(regional);
    for (const auto& c : casos) {
      // The table is written for the comma, so both the input and the expected text are turned
      // into the regional format in force.
      const QString importe = EnRegional(c.importe, regional);
      EXPECT_EQ(FmtMoneda(importe, c.decimales, c.miles).toStdString(),
                EnRegional(c.esperado, regional).toStdString())
          << importe.toStdString() << " " << c.decimales << " " << NombreRegional(regional);
    }
  }
}

TEST_F(FormatosTest, FmtMonedaKeepsTextWithMinusThreeAndFitsWidth) {
  vb::ScopedRegional coma(vb::Regional::spanish());
  EXPECT_EQ(FmtMoneda(QStringLiteral("no es numero"), -3), QStringLiteral("no es numero"));
  // Passed by pointer, the width is also a result: 40 is lowered to 25, and the five characters of
  // "12,50" get 20 spaces in front to fill it.
  int ancho = 40;
  const QString largo = FmtMoneda(QStringLiteral("12,5"), 2, false, &ancho);
  EXPECT_EQ(ancho, 25);
  EXPECT_EQ(largo, QString(20, QLatin1Char(' ')) + QStringLiteral("12,50"));
  EXPECT_EQ(FmtMoneda(QStringLiteral("12,5"), 2, false, 8), QStringLiteral("   12,50"));
  // A text longer than the width is not cut: no digit of an amount is lost.
  EXPECT_EQ(FmtMoneda(QStringLiteral("123456,5"), 2, true, 4), QStringLiteral("123.456,50"));
}

TEST_F(FormatosTest, FmtMonedaReportsAnAmountOutOfRangeAndGivesNothing) {
  vb::ScopedRegional coma(vb::Regional::spanish());
  dialogs::ScriptedDialogs cajas;
  // The box has to be scripted before the call, since FmtMoneda shows it while running; verify()
  // then checks that it did appear.
  cajas.expectMsgBox(dialogs::vbAbort, QStringLiteral("Ha ocurrido el Siguiente Error (6)"));
  EXPECT_EQ(FmtMoneda(QStringLiteral("99999999999999999999"), 2), QString());
  cajas.verify();
}

TEST_F(FormatosTest, DateAndTimeFormatTextsFormatDates) {
  // Day and month differ, which exposes a swapped order; the one-digit hour and minute need their
  // leading zeros, and the 45 seconds are dropped without rounding the minute up.
  const QDateTime momento(QDate(2024, 3, 5), QTime(9, 7, 45));
  for (const auto& regional : kRegionales) {
    vb::ScopedRegional ambito(regional);
    EXPECT_EQ(vb::Format(momento, FmtFechaHora()), QStringLiteral("05/03/24 09:07"));
    EXPECT_EQ(vb::Format(momento, FmtFecha()), QStringLiteral("05/03/24"));
    EXPECT_EQ(vb::Format(momento, FmtHora()), QStringLiteral("09:07"));
    EXPECT_EQ(ObtieneSeparadorDecimal(), regional.decimalSeparator == QLatin1Char(',')
                                             ? QStringLiteral(",")
                                             : QStringLiteral("."));
  }
}

struct CasoHora {
  const char* texto;
  const char* horas;
  const char* minutos;
  bool esHora;
  double esperado;
};

TEST_F(FormatosTest, HoraAMinutosReadsTimesDurationsAndParts) {
  // Minutes may pass 59: "1:90" is 60 + 90 = 150. With an empty text the separate parts are used,
  // "2" and "15" giving 2 * 60 + 15 = 135, and blank parts count as zero.
  const CasoHora casos[] = {
      {"2:30", "HHHH", "MM", true, 150},
      {"3", "", "", true, 180},
      {"1:90", "", "", true, 150},
      {"10:05", "", "", false, 605},
      {"", "2", "15", false, 135},
      {"", "0", "0", false, 0},
      {"", "", "", false, 0},
      {"", "0", "45", false, 45},
  };
  for (const auto& regional : kRegionales) {
    vb::ScopedRegional ambito(regional);
    for (const auto& c : casos)
      EXPECT_EQ(HoraAMinutos(QString::fromUtf8(c.texto), QString::fromUtf8(c.horas),
                             QString::fromUtf8(c.minutos), c.esHora),
                c.esperado)
          << c.texto << " " << NombreRegional(regional);
  }
}

// Hours typed with the decimal separator of the workstation: "1,5" is an hour and a half
// under the comma; the point the program writes always reads as one.
TEST_F(FormatosTest, HoraAMinutosReadsDecimalHoursAsTyped) {
  // The fraction applies to the hours before any minutes are added: "0,25:10" is 15 + 10 = 25.
  // Under the point a comma is no decimal mark, so "1,5" stops at one hour.
  const struct {
    vb::Regional regional;
    const char* texto;
    double esperado;
  } casos[] = {
      {vb::Regional::spanish(), "1,5", 90},          {vb::Regional::spanish(), "1.5", 90},
      {vb::Regional::spanish(), "0,25:10", 25},      {vb::Regional::spanishWithPoint(), "1.5", 90},
      {vb::Regional::spanishWithPoint(), "1,5", 60},
  };
  for (const auto& c : casos) {
    vb::ScopedRegional ambito(c.regional);
    EXPECT_EQ(HoraAMinutos(QString::fromUtf8(c.texto), QStringLiteral("HHHH"), QStringLiteral("MM"),
                           true),
              c.esperado)
        << c.texto << " " << NombreRegional(c.regional);
  }
}

struct CasoMinutos {
  const char* separador;  // the setting SeparadorHora
  bool forzar;
  int minutos;
  const char* esperado;
  long horas, resto;  // -7: left untouched
};

class MinutosAHoraTest : public BaseUiComun {};

TEST_F(MinutosAHoraTest, FollowsTheSeparatorSetting) {
  // An empty setting gives a colon, and hours run past 24, 6000 minutes being "100:00". A point
  // switches to decimal hours, 90 / 60 = "1.50", written with a point under both separators and
  // without filling horas and resto; forzar brings back hours and minutes even then.
  const CasoMinutos casos[] = {
      {"", false, 125, "02:05", 2, 5},  {"", false, 5, "00:05", 0, 5},
      {"", false, 0, "00:00", 0, 0},    {"", false, 6000, "100:00", 100, 0},
      {"h", false, 125, "02h05", 2, 5}, {".", false, 90, "1.50", -7, -7},
      {".", false, 30, ".50", -7, -7},  {".", true, 90, "01:30", 1, 30},
  };
  for (const auto& regional : kRegionales) {
    vb::ScopedRegional ambito(regional);
    for (const auto& c : casos) {
      GrabaDfg(QStringLiteral("SeparadorHora"), QString::fromUtf8(c.separador));
      // Set again for each case, so that a value left by the previous one can't pass for an
      // untouched output.
      long horas = -7, resto = -7;
      EXPECT_EQ(MinutosAHora(c.minutos, horas, resto, c.forzar).toStdString(), c.esperado)
          << c.minutos << " '" << c.separador << "' " << NombreRegional(regional);
      EXPECT_EQ(horas, c.horas);
      EXPECT_EQ(resto, c.resto);
    }
  }
}

}  // namespace
