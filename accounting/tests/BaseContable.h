#pragma once
// A fresh demo database open on gDB, with the session globals of a known workstation.

#include "data/testing/BaseDatosPrueba.h"

#include <QString>

// Opens gDB on the database file at ruta (the demo company when it does not exist yet).
void AbreBaseContable(const QString& ruta);

class BaseContable : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A voucher book of letter X for branch 1.
  void agregaTalonario(const QString& tc, int talonario, qint64 ultimo, qint64 desde, qint64 hasta,
                       const QString& sistema = QStringLiteral("STOCK"));
  QString ruta_;
};
