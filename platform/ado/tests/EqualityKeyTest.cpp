#include "platform/tsql/Collation.h"

#include <gtest/gtest.h>

#include <cstring>

// Two texts share a key exactly when the collation finds them equal: the read-aheads of a
// pass match rows to codes by it.
TEST(EqualityKey, SharedExactlyByTheTextsTheCollationFindsEqual) {
  const char* const textos[] = {"abc",   "ABC",   "abc  ", " abc", "abç", "ABÇ",    "ñandú",
                                "ÑANDÚ", "nandu", "",      "   ",  "a b", "Straße", "STRASSE"};
  for (const char* a : textos)
    for (const char* b : textos) {
      const bool iguales = tsql::compareText(a, int(strlen(a)), b, int(strlen(b))) == 0;
      EXPECT_EQ(tsql::equalityKey(QString::fromUtf8(a)) == tsql::equalityKey(QString::fromUtf8(b)),
                iguales)
          << a << " / " << b;
    }
}
