#pragma once
// A stored voucher brought back into the header and the grid for change or annulment.

#include <QString>

namespace vwin {

class VentanaComprobante;

class CargaComprobante {
 public:
  explicit CargaComprobante(VentanaComprobante& v) : v_(v) {}
  // mLrcs opened on the active table.
  void AbrirRecordset(const QString& tabla);
  // The rows left in mLrcs by the number's validation fill the header and the lines.
  void AsignarDatos();

 private:
  VentanaComprobante& v_;
};

}  // namespace vwin
