#pragma once
#include <QStringList>

#include "data/testing/BaseDatosPrueba.h"

// A fresh embedded database on gDB per test on top of the shared fixture, every batch sent
// kept in lotes_, and ANA as the logged user.
class BaseUiComun : public BaseDatosPrueba {
 protected:
  BaseUiComun() : BaseDatosPrueba(nullptr) {}
  void SetUp() override;
  void TearDown() override;

  QStringList lotes_;
};
