/*
 * Gives each test a fresh SQLite file in a temporary folder and an open ado connection to it.
 * SetUp points ORVOLAN_DIR at the folder, fills the file through sql() and only then opens cnn;
 * TearDown closes cnn and puts the environment back. sql() works on the file through its own
 * handle, while scalar() reads through cnn, so a test can change data on one side and observe it
 * from the other.
 */
#include "DemoDatabase.h"

#include <sqlite3.h>

#include <QDir>

void DemoDatabase::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  oldDir_ = qgetenv("ORVOLAN_DIR");
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  // SQLite creates a missing file but not a missing folder.
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("datos")));
  // Tests count on these rows: one article is mostly null, and T_NOTAS has no key and holds a
  // duplicate.
  const char* schema =
      "CREATE TABLE T_ART (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10) NOT NULL, NOMBRE VARCHAR(25),"
      " PRECIO NUMERIC(18,4), COSTO MONEY, FECHA DATETIME, ACTIVO BIT, PESO FLOAT, CANT INT,"
      " CONSTRAINT trunc_T_ART_NOMBRE CHECK (length(NOMBRE) <= 25));"
      "CREATE UNIQUE INDEX IX_ART_CODIGO ON T_ART (CODIGO);"
      "CREATE TABLE T_MOV (TC CHAR(4) NOT NULL, NUMERO INTEGER NOT NULL,"
      " ID_ART INTEGER REFERENCES T_ART (ID), IMPORTE MONEY, CANT INT CHECK (CANT > 0),"
      " CONSTRAINT PK_T_MOV PRIMARY KEY (TC, NUMERO));"
      "CREATE VIEW V_ART AS SELECT ID, CODIGO FROM T_ART;"
      "CREATE TABLE T_NOTAS (N INT, TEXTO VARCHAR(10));"
      "INSERT INTO T_NOTAS VALUES (1, 'x'), (1, 'x'), (2, 'y');"
      "INSERT INTO T_ART VALUES (1, 'A1', 'Tornillo', 12.5, 3.25, '2026-12-20 10:30:00.000', 1, "
      "0.5, 7);"
      "INSERT INTO T_ART VALUES (2, 'A2', NULL, NULL, NULL, NULL, 0, NULL, NULL);"
      "INSERT INTO T_ART VALUES (3, 'A3', 'Tuerca', 1, 1, '2026-01-02 00:00:00.000', 1, 2, 1);";
  sql(schema);
  // A failed assertion inside sql() returns from sql() alone, so SetUp has to stop itself.
  if (HasFatalFailure()) return;
  cnn = std::make_shared<ado::Connection>();
  ASSERT_TRUE(cnn->Open(connectionString())) << firstError(*cnn);
}

// Also runs when SetUp failed early, hence the check on cnn.
void DemoDatabase::TearDown() {
  if (cnn) cnn->Close();
  cnn.reset();
  // The factory is set on the class, not on cnn, and would otherwise carry over into the next
  // test.
  ado::Connection::setEngineFactory({});
  // Null means the variable was not set before.
  if (oldDir_.isNull())
    qunsetenv("ORVOLAN_DIR");
  else
    qputenv("ORVOLAN_DIR", oldDir_);
}

QString DemoDatabase::connectionString(const QString& database) {
  return QStringLiteral(
             "PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=x;Pwd=y;Connect Timeout=5;")
      .arg(database);
}

void DemoDatabase::sql(const char* text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
  char* err = nullptr;
  // The result is asserted last, after the message is copied and the handle closed, so a failing
  // statement leaves nothing open.
  const int rc = sqlite3_exec(db, text, nullptr, nullptr, &err);
  const std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

QVariant DemoDatabase::scalar(const QString& query) {
  ado::RecordsetPtr rs = cnn->Execute(query);
  // A marker text instead of a null, so a missing row can be told from a null field.
  if (!rs || rs->State() != ado::adStateOpen || rs->EOF()) return QStringLiteral("<no row>");
  return rs->Fields(0).Value();
}

QString DemoDatabase::fileConnection(const QString& file) {
  return QStringLiteral("Server=sqlite;Database=") + file + QLatin1Char(';');
}

std::string firstError(const ado::Connection& c) {
  if (c.Errors().Count() == 0) return "no error";
  const ado::Error& e = c.Errors()(0);
  // The description goes in last, so a percent sign and digit within it are not taken for a
  // placeholder.
  return QStringLiteral("%1 (%2) %3")
      .arg(e.Number())
      .arg(e.NativeError())
      .arg(e.Description())
      .toStdString();
}
