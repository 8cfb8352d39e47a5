#pragma once
// The article query window opened from the voucher as the program opens it, on a fresh demo
// database; what its F2 hands back to the voucher is kept in entregado.

#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/FrmConsArticulos.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/testing/FormDriver.h"
#include "session/ModSesion.h"

#include <memory>

class FrmConsArticulosTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    gTopDefault.clear();
    InstalaConsultaArticulos();
    ConsultaArticulosInstalada().AbreBorrador([this](stock::Grilla& carrito) {
      for (long f = 1; f < carrito.Rows(); ++f)
        if (!carrito.TextMatrix(f, 0).isEmpty())
          entregado << carrito.TextMatrix(f, 0) + QLatin1Char('=') + carrito.TextMatrix(f, 8);
    });
    f = ConsultaArticulosAbierta();
    ASSERT_NE(f, nullptr);
    d = std::make_unique<forms::testing::FormDriver>(f);
  }
  void TearDown() override {
    d.reset();
    if (ConsultaArticulosAbierta()) delete ConsultaArticulosAbierta();
    InstalaConsultaArticulosBorrador(nullptr);
    BaseDatosPrueba::TearDown();
  }

  FrmConsArticulos* f = nullptr;
  std::unique_ptr<forms::testing::FormDriver> d;
  QStringList entregado;
};
