#pragma once
// Every command of the window's command bar, run by its tag.

#include <QString>

namespace vwin {

class VentanaComprobante;

class ComandosVentana {
 public:
  explicit ComandosVentana(VentanaComprobante& v) : v_(v) {}
  // NUEVO, BORRAR, GRABAR, PLANILLA, CONSULTAR, REPORTE, CERRAR, CANCELAR (any case).
  void UtilKor1_click(QString& BTag);

 private:
  VentanaComprobante& v_;
};

}  // namespace vwin
