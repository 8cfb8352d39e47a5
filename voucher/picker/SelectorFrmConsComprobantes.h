#pragma once
// The voucher lookup of the line grid answered by the voucher picker.

#include "voucher/grid/Comprobantes.h"

namespace vpick {

class SelectorFrmConsComprobantes : public vgrid::SelectorComprobantes {
 public:
  void Muestra(const QString& TC, const QString& Filtro, QString& NroComprobante,
               QString& IdComplemento, QString& Proveedor) override;
};

// Installs the picker as the program's voucher lookup (called once at start-up).
void InstalaSelectorFrmConsComprobantes();

}  // namespace vpick
