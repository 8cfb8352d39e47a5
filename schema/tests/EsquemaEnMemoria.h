#pragma once
// A new database of the suite in memory, with the T-SQL session that gives it its collations
// and functions, for the schema's tests that read it straight through SQLite.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

#include "platform/tsql/Session.h"
#include "schema/CreaBaseDatos.h"

class EsquemaEnMemoria : public ::testing::Test {
 protected:
  // The demo company's rows too.
  virtual bool conDemo() const { return false; }
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    QString error;
    ASSERT_TRUE(schema::AplicaEsquema(db, conDemo(), &error)) << error.toStdString();
    session = new tsql::Session(db);
  }
  void TearDown() override {
    delete session;
    sqlite3_close(db);
  }
  // The first column of the first row as text ("NULL", "<sin filas>"); empty, with a failure
  // added, for a statement that does not compile.
  QString uno(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
      return {};
    }
    QString out = QStringLiteral("<sin filas>");
    if (sqlite3_step(st) == SQLITE_ROW)
      out = sqlite3_column_type(st, 0) == SQLITE_NULL
                ? QStringLiteral("NULL")
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

  sqlite3* db = nullptr;
  tsql::Session* session = nullptr;
};
