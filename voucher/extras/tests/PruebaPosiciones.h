#pragma once
// An empty database with the balances of article 105 by position and lot in warehouse 1, read
// through the schema's balances view.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/extras/LoteyPosicionDatos.h"
#include "voucher/grid/MedidaTexto.h"

struct MedidaFija : vgrid::MedidaTexto {
  long Ancho(const QString& texto) const override { return 100L * long(texto.size()); }
};

class PruebaPosiciones : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  // A position of warehouse 1 with its order of entry.
  void ponPosicion(const QString& posicion, int orden);
  // A stock row of article 105 in warehouse 1 (an empty position: outside positions).
  void ponSaldo(const QString& posicion, const QString& lote, const QString& cantidad);
  // The data of the form for 105 in unit 1, asked cantidad, over positions (and lots).
  void prepara(double cantidad, bool lotes = false);
  // Column 4 of the data rows.
  QStringList cantidades() const;

  grid::FlexGrid grilla_;
  vextras::LoteyPosicionDatos d{grilla_};
  MedidaFija medida_;
  int secuencia_ = 0;
};
