#pragma once
#include <QString>

#include "data/testing/BaseDatosPrueba.h"

#include <memory>

class PresentadorPrueba;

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
};

// The same with the engine's dialogs answered by a PresentadorPrueba.
class BaseConsultasSinVentanas : public BaseConsultas {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<PresentadorPrueba> p_;
};
