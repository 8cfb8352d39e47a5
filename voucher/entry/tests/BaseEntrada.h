#pragma once
// A fresh demo database per test with the session values line entry reads, and a line
// grid laid out with the columns the entry writes.

#include "data/testing/BaseDatosPrueba.h"
#include "stock/GrillaStock.h"

class BaseEntrada : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An article of the fixture: code (unpadded), description, base unit.
  void articulo(const QString& codigo, const QString& descripcion, const QString& unidad,
                const QString& extra = QString());

  stock::Grilla grilla_;
};
