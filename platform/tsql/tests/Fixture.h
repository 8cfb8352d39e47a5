#pragma once
// A small database shaped like the suite's tables (text columns COLLATE TSQL, length checks,
// DATETIME as ISO text) with a few rows each, on an in-memory SQLite connection.

#include <QString>

#include <memory>

#include "platform/tsql/Session.h"

struct sqlite3;

namespace tsql_test {

class Fixture {
 public:
  Fixture();
  ~Fixture();
  tsql::Session& session() { return *session_; }
  sqlite3* db() { return db_; }

  // Runs a batch that must succeed; fails the test otherwise.
  tsql::BatchOutcome run(const QString& batch);
  // Rows of the last result of a batch: values joined by "|", rows by ";".
  QString rows(const QString& batch);

 private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<tsql::Session> session_;
};

QString render(const tsql::ResultSet& rs);

// Article codes in their 25-wide stored form: {A1} is 24 blanks and "1".
QString expandCodes(QString text);

}  // namespace tsql_test
