// The article flags the bulk sources copy into a line, whatever type the master stores
// them in.

#include "voucher/entry/LineaArticulo.h"

#include "data/Dll_Utiles.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/tests/BaseEntrada.h"

#include <gtest/gtest.h>

namespace {

class LineaArticuloTest : public BaseEntrada {};

TEST_F(LineaArticuloTest, UnaBanderaEsLaDeSuTextoEnCualquierTipo) {
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT CAST(1 AS BIT) AS n, CAST(0 AS BIT) AS o, 0 AS a, 1 AS b, -1 AS c, 7 "
                     "AS d, NULL AS e, 'No' AS f, ' 0 ' AS g, '' AS h, "
                     "'S' AS i, 0.0 AS j, 2.5 AS k, 'falso' AS l, 9223372036854775807 AS m"));
  // the master's kinds: a bit column reads as a Boolean, a small integer as a number
  ASSERT_EQ(rs->Fields(QStringLiteral("n")).Value().typeId(), QMetaType::Bool);
  ASSERT_NE(rs->Fields(QStringLiteral("a")).Value().typeId(), QMetaType::QString);
  const struct {
    const char* campo;
    const char* bandera;
  } casos[] = {{"a", "0"},  {"b", "-1"}, {"c", "-1"}, {"d", "-1"}, {"e", "0"},  {"f", "0"},
               {"g", "0"},  {"h", "0"},  {"i", "-1"}, {"j", "0"},  {"k", "-1"}, {"l", "0"},
               {"m", "-1"}, {"n", "-1"}, {"o", "0"},  {"a", "0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(BanderaArticulo(rs, c.campo), QLatin1String(c.bandera));
    // the general rule: the field's text read as a flag
    const QString texto = gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c.campo)));
    EXPECT_EQ(BanderaArticulo(rs, c.campo),
              stock::Bandera(texto) ? QStringLiteral("-1") : QStringLiteral("0"));
  }
}

}  // namespace
