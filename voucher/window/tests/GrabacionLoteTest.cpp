// The errors of a refused command as the save reports and records them.

#include "platform/ado/Errors.h"
#include "voucher/window/GrabacionLote.h"

#include <gtest/gtest.h>

namespace {

// With several errors the last one is left out of the text, while the number comes from the first.
// For 8152, 515 and 245 the result is numero 8152 and two lines, 8152 and 515, without 245. An
// error that stands alone is also the last, yet it is kept.
TEST(GrabacionLote, OneErrorAloneOrEveryErrorButTheLastIsListed) {
  struct Caso {
    QList<QPair<long, const char*>> errores;
    long numero;
    const char* mensajes;
  };
  const QList<Caso> casos{
      {{{547, "FK"}}, 547, "547 : FK\r\n"},
      {{{2627, "PK"}, {3621, "terminated"}}, 2627, "2627 : PK\r\n"},
      {{{8152, "trunc"}, {515, "null"}, {245, "conv"}}, 8152, "8152 : trunc\r\n515 : null\r\n"},
      {{{515, "null"}, {547, "FK"}}, 515, "515 : null\r\n"},
      {{{3621, "terminated"}}, 3621, "3621 : terminated\r\n"},
  };
  for (const Caso& c : casos) {
    ado::Errors errores;
    for (const auto& [n, texto] : c.errores) errores.Add(-1, texto, QString(), n);
    vwin::ErroresLote leidos;
    ASSERT_TRUE(vwin::LeeErroresLote(errores, leidos));
    EXPECT_EQ(leidos.numero, c.numero);
    EXPECT_EQ(leidos.mensajes, c.mensajes);
    // Reading empties the collection, so the same errors are not read twice.
    EXPECT_EQ(errores.Count(), 0);
  }
  ado::Errors ninguno;
  vwin::ErroresLote leidos;
  EXPECT_FALSE(vwin::LeeErroresLote(ninguno, leidos));
}

TEST(GrabacionLote, TheCommandTextOpensTheTransactionWithTheDeleteFirst) {
  // The blank entry between A and B adds nothing to the text, not even its own line end.
  EXPECT_EQ(vwin::TextoLote("DELETE X", {"A", " ", "B"}),
            "BEGIN TRANSACTION \r\rDELETE X\r\n\rA\rB\r");
  // With false and no delete, BEGIN TRANSACTION goes but the separator before the first statement
  // stays.
  EXPECT_EQ(vwin::TextoLote(QString(), {"A"}, false), "\r\n\rA\r");
}

}  // namespace
