/*
 * Each helper opens its own connection to the given file, runs its SQL and closes again, so
 * nothing stays open between calls.
 */
#pragma once
// Statements and values straight on another embedded database file, through the program's
// own dialect.

#include "platform/ado/Connection.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <memory>

inline std::shared_ptr<ado::Connection> AbreArchivo(const QString& base) {
  auto cnn = std::make_shared<ado::Connection>();
  EXPECT_TRUE(cnn->Open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + base));
  return cnn;
}

// A failed query, an empty result and a stored null all come back as a null value; only the first
// column of the first row is read.
inline QVariant ValorEn(const QString& base, const QString& sql) {
  auto cnn = AbreArchivo(base);
  auto rs = cnn->Execute(sql);
  QVariant v =
      rs && rs->State() == ado::adStateOpen && !rs->EOF() ? rs->Fields(0).Value() : QVariant();
  cnn->Close();
  return v;
}

inline void EjecutaEn(const QString& base, const QString& sql) {
  auto cnn = AbreArchivo(base);
  cnn->Execute(sql);
  EXPECT_EQ(cnn->Errors().Count(), 0)
      << (cnn->Errors().Count() ? cnn->Errors().Item(0).Description().toStdString() : "");
  cnn->Close();
}
