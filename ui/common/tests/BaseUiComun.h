#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "platform/dialogs/ScriptedDialogs.h"

// A fresh embedded database on gDB per test, the program and temporary folders in a temporary
// directory, every batch sent kept in lotes_, and scripted answers to every box.
class BaseUiComun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs a statement straight on gDB's connection; fails the test on an error.
  void Ejecuta(const QString& sql);
  // The first column of the first row of a query.
  QVariant Valor(const QString& sql);

  QTemporaryDir dir_;
  QStringList lotes_;
  std::unique_ptr<dialogs::ScriptedDialogs> cajas_;
};
