#pragma once
// An empty database per test (the suite's tables, no demo rows), settings, stock rows and
// a text measure of 100 twips a character.

#include "data/testing/BaseDatosPrueba.h"
#include "voucher/grid/MedidaTexto.h"

#include <QString>

struct MedidaFija : vgrid::MedidaTexto {
  long Ancho(const QString& texto) const override { return 100L * long(texto.size()); }
};

class BaseGrilla : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;
  void ponCfg(const QString& clave, const QString& valor);
  void ponTipo(const QString& codigo, const QString& sistema);
  // One stock row of the article in the warehouse (codes as stored).
  void ponStock(const QString& articulo, const QString& deposito, const QString& lote,
                const QString& serie, const QString& cantidad);
  MedidaFija medida_;
  int secuencia_ = 0;
};
