#pragma once
// The save of the voucher on screen as one transaction, and its annulment.

namespace vwin {

class VentanaComprobante;

class GrabacionComprobante {
 public:
  explicit GrabacionComprobante(VentanaComprobante& v) : v_(v) {}
  // Saves a new or changed voucher, or annuls one (mEsAlta, mEsModificacion, mEsBaja); the
  // outcome is only in mHayError and mCpteDuplicado.
  void ActualizarDatos();

 private:
  VentanaComprobante& v_;
};

}  // namespace vwin
