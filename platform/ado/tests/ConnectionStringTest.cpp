// The connection string writer against its reader: every value comes back exactly and
// never adds or swallows keys.

#include "platform/ado/ConnectionString.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// The same value is written under two keys with Database after them. Exactly three pairs and an
// intact "demo" show that no value ended early or ran on into the next key.
TEST(ConnectionStringWriterTest, ValuesComeBackExactlyAndKeepTheirNeighbours) {
  const char* const values[] = {
      "{ab", " ab ", "a;b=c",  "}x{",    "{srv,1",
      "\"q", "'q'",  "a\"\"b", "",       "plain",
      "a=b", "\tx",  "x\n",    "sqlite", "SRV\\ORVOLAN,1433",
      "{}",
  };
  for (const char* v : values) {
    const QString value = QString::fromUtf8(v);
    // The key "Database " carries a trailing blank, which the reader trims.
    const QString text = connectionPair(QStringLiteral("Server"), value) +
                         connectionPair(QStringLiteral("Pwd"), value) +
                         connectionPair(QStringLiteral("Database "), QStringLiteral("demo"));
    const ConnectionString read(text);
    ASSERT_EQ(read.pairs().size(), 3u) << text.toStdString();
    EXPECT_EQ(read.value({"Server"}), value) << text.toStdString();
    EXPECT_EQ(read.value({"Pwd"}), value) << text.toStdString();
    EXPECT_EQ(read.value({"Database"}), QStringLiteral("demo")) << text.toStdString();
  }
}

// Quotes appear only when the value needs them, here for a semicolon. A quote inside is then
// doubled: a"b; becomes "a""b;".
TEST(ConnectionStringWriterTest, OrdinaryValuesAreWrittenAsTheyStand) {
  EXPECT_EQ(connectionPair(QStringLiteral("UId"), QStringLiteral("sa")), "UId=sa;");
  EXPECT_EQ(connectionValue(QStringLiteral("SRV\\ORVOLAN")), "SRV\\ORVOLAN");
  EXPECT_EQ(connectionValue(QStringLiteral("a;b")), "\"a;b\"");
  EXPECT_EQ(connectionValue(QStringLiteral("a\"b;")), "\"a\"\"b;\"");
}

}  // namespace
