#pragma once
// A small database file in a folder of its own, laid out as the program folder is
// (datos/demo.db), with ORVOLAN_DIR pointing at it while the fixture lives.

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include "platform/ado/Connection.h"

class DemoDatabase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString folder() const { return dir_.path(); }
  QString file() const { return dir_.path() + QStringLiteral("/datos/demo.db"); }
  static QString connectionString(const QString& database = QStringLiteral("demo"));
  // A connection string that names a database file by its path.
  static QString fileConnection(const QString& file);
  // Runs SQLite text on the file directly, outside the objects under test.
  void sql(const char* text);
  // One value read through a fresh query on cnn.
  QVariant scalar(const QString& query);

  ado::ConnectionPtr cnn;

 private:
  QTemporaryDir dir_;
  QByteArray oldDir_;
};

// Readable Qt values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}

// The first error of the connection as text, for failure messages.
std::string firstError(const ado::Connection& c);
