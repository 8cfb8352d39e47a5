#pragma once
#include <QString>

#include "data/testing/BaseDatosPrueba.h"

// The demo database on gDB for each test, the program folder in a temporary directory and
// the mask path of the engine pointing into it.
class BaseConsultas : public BaseDatosPrueba {
 protected:
  BaseConsultas() : BaseDatosPrueba(nullptr) {}
  void SetUp() override;
  void TearDown() override;

  QString carpeta() const { return dir_.path(); }
  QString rutaMascaras() const;
  // A setting of group DATOS.
  void ajuste(const QString& clave, const QString& valor);
};
