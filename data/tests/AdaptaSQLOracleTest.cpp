// The narrow Oracle rewrite of SELECT TOP n * queries.

#include "data/AdaptaSQLOracle.h"
#include "data/DB_Dll.h"
#include "platform/vb/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

// The provider name in this string is what makes the rewrite apply.
const QString kOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=a;");

TEST(AdaptaSQLOracle, RewritesTheRowLimitOfATopQueryOnOracleOnly) {
  struct Caso {
    const char* sql;
    const char* oracle;
  } const casos[] = {
      {"Select TOP 1 * from Control_Acceso  with(nolock) ",
       "Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "},
      {"SELECT top 25 * FROM V_MA_ARTICULOS",
       "SELECT  *  FROM V_MA_ARTICULOS WHERE ROWNUM <=  25 "},
      {"len", "LENGTH"},
      {" Len ", "LENGTH"},
      {"UPPER", "UPPER"},
      // TOP only as a word of its own, outside literals.
      {"SELECT * FROM LAPTOPS", "SELECT * FROM LAPTOPS"},
      {"SELECT * FROM T WHERE A = 'top 1'", "SELECT * FROM T WHERE A = 'top 1'"},
      {"SELECT desktop FROM T", "SELECT desktop FROM T"},
  };
  // Each text runs twice: with the Oracle string it must give the second column, and with a SQL
  // Server string it must come back unchanged, even " Len " with its spaces. In the second case
  // "top 25 *" shrinks to " * " and the 25 moves to the ROWNUM condition at the end.
  for (const Caso& c : casos) {
    EXPECT_EQ(AdaptaSQLOracle(QString::fromUtf8(c.sql), kOracle).toStdString(), c.oracle) << c.sql;
    EXPECT_EQ(AdaptaSQLOracle(QString::fromUtf8(c.sql), QStringLiteral("Provider=SQLOLEDB;"))
                  .toStdString(),
              c.sql);
  }
}

// Without a second argument the function reads gDB's gConnString, so the test swaps that shared
// value and puts it back at the end for later tests.
TEST(AdaptaSQLOracle, ReadsTheSessionsConnectionAndFailsOnATopWithoutStar) {
  const QString antes = gDB().gConnString;
  gDB().gConnString = QStringLiteral("Provider=MSDAORA;Data Source=ORACLE9;");
  EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("SELECT TOP 2 * FROM T")),
            QStringLiteral("SELECT  *  FROM T WHERE ROWNUM <=  2 "));
  // On Oracle a TOP followed by a column list raises an error; the same text passes untouched once
  // the string names SQL Server.
  EXPECT_THROW(AdaptaSQLOracle(QStringLiteral("SELECT TOP 2 A FROM T")), vb::RuntimeError);
  gDB().gConnString = QStringLiteral("Provider=SQLOLEDB;Server=S;");
  EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("SELECT TOP 2 A FROM T")),
            QStringLiteral("SELECT TOP 2 A FROM T"));
  gDB().gConnString = antes;
}

}  // namespace
