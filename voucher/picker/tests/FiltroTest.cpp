// The caller's filter is read as a condition and written again; nothing else goes into a
// statement.
#include "voucher/picker/tests/BaseSelector.h"

#include "voucher/picker/FiltroConsulta.h"

namespace {

using vpick::FiltroConsulta;

class Filtro : public BaseSelector {};

// Each case feeds texto to Lee and compares the Sql() it writes back, so the table fixes the
// normal form: AND in capitals, one blank around each operator, != turned into <>, and names and
// quoted texts left as typed. For example cuenta='a''b' and Importe>=10.5 comes back as cuenta =
// 'a''b' AND Importe >= 10.5. Empty or blank text is a valid filter that writes nothing.
TEST_F(Filtro, ConditionsAreWrittenAgainFromTheirParts) {
  const struct {
    const char *texto, *sql;
    bool quitaWhere;
  } casos[] = {
      {"", "", false},
      {"  ", "", false},
      {"CUENTA = '2.1.01.001'", "CUENTA = '2.1.01.001'", false},
      {"cuenta='a''b' and Importe>=10.5", "cuenta = 'a''b' AND Importe >= 10.5", false},
      {"Nombre LIKE N'%Rosa%' AND c.TC <> 'X'", "Nombre LIKE N'%Rosa%' AND c.TC <> 'X'", false},
      {"TC IN ('OC', 'OCG') AND Garantia IS NOT NULL",
       "TC IN ('OC', 'OCG') AND Garantia IS NOT NULL", false},
      {"Importe != -3 AND Nombre NOT LIKE 'x%'", "Importe <> -3 AND Nombre NOT LIKE 'x%'", false},
      // the keyword goes; a column or a text that holds the word stays as it was
      {"WHERE CUENTA = '2.1.01.001'", "CUENTA = '2.1.01.001'", true},
      {"where Nombre = 'Somewhere' AND WhereAbouts = 1", "Nombre = 'Somewhere' AND WhereAbouts = 1",
       true},
  };
  for (const auto& c : casos) {
    QString error;
    const std::optional<FiltroConsulta> f =
        FiltroConsulta::Lee(QString::fromUtf8(c.texto), c.quitaWhere, &error);
    // The check has to stop the test here, because the next line reads through f, which holds
    // nothing after a refusal.
    ASSERT_TRUE(f.has_value()) << c.texto << ": " << error.toStdString();
    EXPECT_EQ(f->Sql(), QString::fromUtf8(c.sql)) << c.texto;
  }
}

// Each text breaks the grammar in its own way: OR, a second statement, a comment, an open quote, a
// subquery, a column on the right, a number on the left, a dangling AND. Lee must give no filter
// and also fill error, since the operator is told the reason.
TEST_F(Filtro, AnythingButAConditionIsRefused) {
  for (const char* texto : {
           "CUENTA = '1' OR 1 = 1", "CUENTA = '1'; DELETE FROM V_MV_CPTE", "CUENTA = '1' --",
           "CUENTA = 'sin cerrar", "CUENTA = (SELECT TOP 1 CODIGO FROM MA_CUENTAS)",
           "CUENTA = OTRA_COLUMNA", "1 = 1", "CUENTA = '1' AND",
           "WHERE CUENTA = '1'",  // the word is kept for the other types
       }) {
    QString error;
    EXPECT_FALSE(FiltroConsulta::Lee(QLatin1String(texto), false, &error).has_value()) << texto;
    EXPECT_FALSE(error.isEmpty()) << texto;
  }
}

TEST_F(Filtro, StructuredTermsQuoteTheirValues) {
  FiltroConsulta f;
  EXPECT_TRUE(
      f.Agrega(QStringLiteral("CUENTA"), QStringLiteral("="), QStringLiteral("x' OR '1'='1")));
  // A column that is not a plain name and an operator outside the accepted ones are both refused,
  // and a refused term leaves the filter as it was: Sql() below still holds just the first term,
  // its inner quotes doubled so the value stays one text.
  EXPECT_FALSE(f.Agrega(QStringLiteral("CUENTA; DROP"), QStringLiteral("="), QStringLiteral("1")));
  EXPECT_FALSE(f.Agrega(QStringLiteral("CUENTA"), QStringLiteral("OR"), QStringLiteral("1")));
  EXPECT_EQ(f.Sql(), QStringLiteral("CUENTA = 'x'' OR ''1''=''1'"));
}

TEST_F(Filtro, WhereIsDroppedForOrdersProformasAndTransportAndStaysDropped) {
  const Corrida oc = corre(QStringLiteral("OC"), QStringLiteral("WHERE CUENTA = '2.1.01.002'"));
  EXPECT_EQ(oc.Columna(3), QStringList{QStringLiteral("000100000002X")});
  // The filter handed back has already lost the word, so a later run with the same text works from
  // the bare condition.
  EXPECT_EQ(oc.filtro, QStringLiteral("CUENTA = '2.1.01.002'"));
  const Corrida fp = corre(QStringLiteral("FP"), QStringLiteral("where Nombre LIKE 'Proforma%'"));
  EXPECT_EQ(fp.Columna(2), QStringList{QStringLiteral("000100000040A")});
}

TEST_F(Filtro, ARefusedFilterListsNothingAndSaysWhy) {
  // The expected box is registered before the run, because the run itself raises it.
  cajas_->expectMsgBox(1, QStringLiteral("El filtro de la consulta de comprobantes no es válido"));
  const Corrida r = corre(QStringLiteral("RM"), QStringLiteral("1=1 OR CUENTA = ''"));
  EXPECT_TRUE(r.resultado.filtroInvalido);
  EXPECT_TRUE(r.resultado.sentencia.isEmpty());
  EXPECT_EQ(r.lista.Filas(), 0);
  EXPECT_EQ(r.filtro, QStringLiteral("1=1 OR CUENTA = ''"));  // the caller's text is kept
}

}  // namespace
