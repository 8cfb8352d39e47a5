/*
 * Checks the voucher type list and the number fields directly through VentanaPrueba: types are
 * added first and then chosen by code, and the number is built from fields set by name.
 */
#include "voucher/window/testing/VentanaPrueba.h"

#include <gtest/gtest.h>

namespace {

using vwin::testing::VentanaPrueba;

TEST(VentanaComprobante, TypeEntryCodesAndVoucherNumber) {
  VentanaPrueba v;
  v.AgregaTipo(QStringLiteral("TR"), QStringLiteral("TRANSFERENCIA"));
  v.AgregaTipo(QStringLiteral("AJP"), QStringLiteral("AJUSTE POSITIVO"));
  // code in 4, " - ", the description in 80, the code in 4 again
  EXPECT_EQ(v.TextoLista(), QStringLiteral("  TR - ") +
                                QStringLiteral("TRANSFERENCIA").leftJustified(80) +
                                QStringLiteral("  TR"));
  EXPECT_EQ(v.FNTC(), QStringLiteral("TR"));
  // Blanks around the code are ignored, while a code that was not added, such as XX below, returns
  // false.
  EXPECT_TRUE(v.EligeTipo(QStringLiteral(" AJP ")));
  EXPECT_EQ(v.FNTC(), QStringLiteral("AJP"));
  EXPECT_EQ(v.TipoAlmacenado(), QStringLiteral("AJP"));
  EXPECT_FALSE(v.EligeTipo(QStringLiteral("XX")));

  // Each part is trimmed before joining: "0001 ", " 00000012" and "X" give 000100000012X.
  v.PonCampo(QStringLiteral("sucursal"), QStringLiteral("0001 "));
  v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral(" 00000012"));
  v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("X"));
  v.PonCampo(QStringLiteral("NoExiste"), QStringLiteral("x"));
  EXPECT_EQ(v.NumeroComprobante(), QStringLiteral("000100000012X"));
  EXPECT_EQ(v.Campos().size(), 13);
}

}  // namespace
