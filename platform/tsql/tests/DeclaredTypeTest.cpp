// Declared column types as the schema scripts and SQLite's own tables write them.

#include <gtest/gtest.h>

#include "platform/tsql/DeclaredType.h"

namespace {

using tsql::ColumnKind;

// A declaration and the parts expected from it. An argument that is not written reads as 0, and
// MAX sets the flag while length stays 0.
struct Case {
  const char* decl;
  ColumnKind kind;
  const char* name;
  // The first argument, for numeric types too, where it equals precision unless that is capped. It
  // is 64 bits wide because one case carries 99999999999.
  qint64 length;
  bool max;
  int precision;
  int scale;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.decl << '"'; }

class DeclaredTypes : public ::testing::TestWithParam<Case> {};

TEST_P(DeclaredTypes, ReadsKindNameAndArguments) {
  const Case& c = GetParam();
  const tsql::DeclaredType t = tsql::parseDeclaredType(QString::fromUtf8(c.decl));
  EXPECT_EQ(t.kind, c.kind);
  EXPECT_EQ(t.name.toStdString(), c.name);
  EXPECT_EQ(t.length, c.length);
  EXPECT_EQ(t.max, c.max);
  EXPECT_EQ(t.precision, c.precision);
  EXPECT_EQ(t.scale, c.scale);
  // The shortcut that returns just the kind must agree with the full parse.
  EXPECT_EQ(tsql::kindOfDeclaredType(QString::fromUtf8(c.decl)), c.kind);
}

// Short names that keep each row of the table on one line.
constexpr auto T = ColumnKind::Text, I = ColumnKind::Integer, N = ColumnKind::Numeric,
               F = ColumnKind::Float, D = ColumnKind::DateTime, B = ColumnKind::Binary,
               Bit = ColumnKind::Bit, U = ColumnKind::Unknown;

// The name is the first word in capitals, so CHARACTER VARYING(20) gives CHARACTER, yet its 20 is
// still found behind the second word. MONEY and SMALLMONEY have scale 4 without any argument. In
// NUMERIC(99999999999,2) the length is kept whole while the precision stops at 1000. An empty
// text, or one with only a bracket, gives Unknown and an empty name instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredTypes,
    ::testing::Values(
        // clang-format off
        Case{"NVARCHAR(50) COLLATE TSQL", T, "NVARCHAR", 50, false, 0, 0},
        Case{"varchar(25)", T, "VARCHAR", 25, false, 0, 0},
        Case{"VARCHAR(MAX)", T, "VARCHAR", 0, true, 0, 0},
        Case{"CHARACTER VARYING(20)", T, "CHARACTER", 20, false, 0, 0},
        Case{"char ( 3 )", T, "CHAR", 3, false, 0, 0},
        Case{"TEXT", T, "TEXT", 0, false, 0, 0},
        Case{"NTEXT", T, "NTEXT", 0, false, 0, 0},
        Case{"NUMERIC(18,4)", N, "NUMERIC", 18, false, 18, 4},
        Case{"decimal ( 10 , 2 )", N, "DECIMAL", 10, false, 10, 2},
        Case{"NUMERIC(18)", N, "NUMERIC", 18, false, 18, 0},
        Case{"NUMERIC", N, "NUMERIC", 0, false, 0, 0},
        Case{"MONEY", N, "MONEY", 0, false, 0, 4},
        Case{"SMALLMONEY", N, "SMALLMONEY", 0, false, 0, 4},
        Case{"datetime", D, "DATETIME", 0, false, 0, 0},
        Case{"SMALLDATETIME", D, "SMALLDATETIME", 0, false, 0, 0},
        Case{"DATE", D, "DATE", 0, false, 0, 0},
        Case{"TIMESTAMP", D, "TIMESTAMP", 0, false, 0, 0},
        Case{"INTEGER", I, "INTEGER", 0, false, 0, 0},
        Case{"int", I, "INT", 0, false, 0, 0},
        Case{"SMALLINT", I, "SMALLINT", 0, false, 0, 0},
        Case{"BIGINT", I, "BIGINT", 0, false, 0, 0},
        Case{"BIT", Bit, "BIT", 0, false, 0, 0},
        Case{"FLOAT", F, "FLOAT", 0, false, 0, 0},
        Case{"DOUBLE PRECISION", F, "DOUBLE", 0, false, 0, 0},
        Case{"REAL", F, "REAL", 0, false, 0, 0},
        Case{"VARBINARY(MAX)", B, "VARBINARY", 0, true, 0, 0},
        Case{"BINARY(16)", B, "BINARY", 16, false, 0, 0},
        Case{"IMAGE", B, "IMAGE", 0, false, 0, 0},
        Case{"BLOB", B, "BLOB", 0, false, 0, 0},
        Case{"UNIQUEIDENTIFIER", U, "UNIQUEIDENTIFIER", 0, false, 0, 0},
        Case{"", U, "", 0, false, 0, 0},
        Case{"  (", U, "", 0, false, 0, 0},
        Case{"VARCHAR(99999999999)", T, "VARCHAR", 99999999999LL, false, 0, 0},
        Case{"NUMERIC(99999999999,2)", N, "NUMERIC", 99999999999LL, false, 1000, 2}
        // clang-format on
        ));

}  // namespace
