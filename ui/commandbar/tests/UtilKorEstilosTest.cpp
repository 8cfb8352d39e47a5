/*
 * Checks how the bar's style is read from an INI file and how the derived tones follow the normal
 * colour. The reader cases each write a BARRA.INI, or none, and run both readers on it, so a row
 * also shows that one reader ignores the other's keys.
 */
#include <gtest/gtest.h>

#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"

struct CasoLector {
  const char* nombre;
  const char* ini;  // nullptr: no file
  int barra;        // LeeEstiloBarraIni
  int usuario;      // LeeEstiloUsuarioIni, user WINU and database EMPRESA
};

class LectoresDeEstilo : public ::testing::TestWithParam<CasoLector> {};

TEST_P(LectoresDeEstilo, LeenElArchivoIndicado) {
  EntornoPrueba entorno;
  // The database name from the command line forms section names such as WINU_EMPRESAStyles, so it
  // is set before reading.
  ModUtilKorBar::FijaLineaComando("@dbname=EMPRESA");
  const CasoLector& c = GetParam();
  if (c.ini) entorno.EscribeIni(c.ini, "BARRA.INI");
  EXPECT_EQ(UtilKor::LeeEstiloBarraIni(" BARRA.INI "), c.barra) << c.nombre;
  EXPECT_EQ(UtilKor::LeeEstiloUsuarioIni("BARRA.INI"), c.usuario) << c.nombre;
}

// The user reader tries user_base, then base_base, then Skin, and returns the code plus one: 3
// gives 4. Code 9 is unknown and gives 2, while 99999 overflows and gives 0. The bar reader turns
// to Estilo when Theme is empty, not when it is out of range.
INSTANTIATE_TEST_SUITE_P(
    Casos, LectoresDeEstilo,
    ::testing::Values(
        CasoLector{"sin archivo", nullptr, 0, 0},
        CasoLector{"archivo sin nada", "[Otra]\nx=1\n", 0, 0},
        CasoLector{"Theme gana a Estilo", "[UtilKorBar]\nTheme=3\nEstilo=5\n", 3, 0},
        CasoLector{"Estilo cuando Theme esta vacio", "[utilkorbar]\nTheme=\nestilo=5\n", 5, 0},
        CasoLector{"Theme fuera de rango no pasa a Estilo", "[UtilKorBar]\nTheme=7\nEstilo=2\n", 0,
                   0},
        CasoLector{"Theme no numerico", "[UtilKorBar]\nTheme=abc\n", 0, 0},
        CasoLector{"Theme medio redondea a par", "[UtilKorBar]\nTheme=2.5\n", 2, 0},
        CasoLector{"usuario_base gana",
                   "[WINU_EMPRESAStyles]\nStyles=3\n[EMPRESA_EMPRESAStyles]\nStyles=0\n"
                   "[UtilKorBar]\nSkin=4\n",
                   0, 4},
        CasoLector{"base_base", "[EMPRESA_EMPRESAStyles]\nStyles=0\n[UtilKorBar]\nSkin=4\n", 0, 1},
        CasoLector{"Skin al final", "[UtilKorBar]\nSkin=4\nTheme=1\n", 1, 5},
        CasoLector{"codigo desconocido da el estilo 2", "[UtilKorBar]\nSkin=9\n", 0, 2},
        CasoLector{"codigo no numerico lee 0", "[WINU_EMPRESAStyles]\nStyles=abc\n", 0, 1},
        CasoLector{"codigo desbordado no vale", "[WINU_EMPRESAStyles]\nStyles=99999\n", 0, 0}));

TEST(TonosDerivados, SeRecalculanConElColorNormal) {
  EntornoPrueba entorno;
  UtilKor bar;
  // Each channel drops by 16 and stops at 0: (10, 200, 255) gives (0, 184, 239).
  struct {
    int estilo;     // 0: assign the colour instead
    qint32 normal;  // assigned when estilo is 0
    qint32 tono;
  } casos[] = {{3, 0, UtilKor::RGB(144, 139, 119)},
               {1, 0, UtilKor::RGB(80, 122, 188)},
               {0, UtilKor::RGB(10, 200, 255), UtilKor::RGB(0, 184, 239)},
               {0, UtilKor::RGB(0, 0, 0), UtilKor::RGB(0, 0, 0)}};
  for (const auto& c : casos) {
    if (c.estilo)
      bar.ApplyColorStyle(c.estilo);
    else
      bar.SetNormalBackColor(c.normal);
    EXPECT_EQ(bar.TonoDerivado1(), c.tono) << c.estilo << " " << c.normal;
    EXPECT_EQ(bar.TonoDerivado2(), c.tono) << c.estilo << " " << c.normal;
  }
}
