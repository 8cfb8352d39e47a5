#pragma once
// A fresh embedded database with the suite's tables in a temporary program folder, the
// end of the program turned into an exception, and scripted answers to every box.

#include "data/DB_Dll.h"
#include "platform/dialogs/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class BaseSesion : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the database file (the suite's tables, no demo rows) and answers its path.
  QString creaBase(const QString& nombre = QStringLiteral("sesion.db"));
  // gDB open on a new database, as an administrator.
  void abre(const QString& nombre = QStringLiteral("sesion.db"));
  // A suite user with the password enciphered as the suite stores it.
  void agregaUsuario(const QString& nombre, const QString& clave, bool admin,
                     const QString& sistema = QStringLiteral("ORVO"),
                     const QString& unidad = QString());
  void ejecuta(const QString& sql);
  QVariant valor(const QString& sql);
  QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }

  QTemporaryDir dir_;
  QString base_;
  std::unique_ptr<dialogs::ScriptedDialogs> cajas_;
};
