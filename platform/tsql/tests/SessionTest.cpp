#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/tsql/Session.h"

namespace {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    session = std::make_unique<tsql::Session>(db);
  }
  void TearDown() override {
    session.reset();
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  std::unique_ptr<tsql::Session> session;
};

TEST_F(SessionTest, RunsBatchStatementByStatement) {
  auto out = session->run(
      "CREATE TABLE T (CODIGO VARCHAR(25) COLLATE TSQL PRIMARY KEY, N INTEGER);"
      "INSERT INTO T VALUES ('abc', 1); INSERT INTO T VALUES ('X', 2);"
      "SELECT N FROM T WHERE CODIGO = 'ABC  '");
  ASSERT_FALSE(out.failure) << out.failure->message.toStdString();
  ASSERT_EQ(out.results.size(), 1u);
  ASSERT_EQ(out.results[0].rows.size(), 1u);
  EXPECT_EQ(out.results[0].rows[0][0], QVariant(qlonglong(1)));
  out = session->run("UPDATE T SET N = N + 1");
  EXPECT_EQ(out.recordsAffected, 2);
}

TEST_F(SessionTest, NestedTransactionsAndRollback) {
  session->run("CREATE TABLE T (N INTEGER)");
  auto out = session->run("BEGIN TRANSACTION\nBEGIN TRANSACTION\nINSERT INTO T VALUES (1)");
  ASSERT_FALSE(out.failure);
  EXPECT_EQ(session->tranCount(), 2);
  session->run("COMMIT TRANSACTION");
  EXPECT_EQ(session->tranCount(), 1);
  session->run("ROLLBACK TRANSACTION");
  EXPECT_EQ(session->tranCount(), 0);
  out = session->run("SELECT COUNT(*) FROM T");
  EXPECT_EQ(out.results[0].rows[0][0], QVariant(qlonglong(0)));
}

}  // namespace
