#pragma once
// Every command of the window's command bar, run by its tag.

#include <QString>

#include <functional>

namespace vwin {

class VentanaComprobante;

class ComandosVentana {
 public:
  explicit ComandosVentana(VentanaComprobante& v);
  // NUEVO, BORRAR, GRABAR, PLANILLA, CONSULTAR, REPORTE, CERRAR, CANCELAR (any case); any
  // other tag only clears the notice and enables the bar. While a save or an annulment runs
  // every command is refused with "PROCESANDO ESPERE...!".
  void UtilKor1_click(QString& BTag);

  // A save or an annulment is running (the bar disabled, mGrabando, or one of ours).
  bool Ocupado() const;
  // The name under which the entry on screen is archived: type, "_", branch, "-", number
  // and letter, "_" ("IR_0001-00001234A_").
  QString MotivoArchivo() const;

  // Moves the auto-save file aside under a reason (ArchivaAutosave).
  std::function<void(const QString& motivo)> archiva;
  // Marks the entry with the voucher it is becoming, just before each save attempt
  // (MarcaGrabacionAutosave).
  std::function<void()> marca;
  // After a save without error: the voucher's rows are stored (read back from ZX_ALMACEN).
  std::function<bool()> escrito;

 private:
  class Guardia;

  // Each answers whether the common end runs.
  bool Nuevo();
  bool Borrar();
  bool Grabar();
  bool Cancelar();
  bool UnPaso(const std::function<void()>& paso);
  void FinComun();

  bool ConfirmaTotales();
  bool HayModo();
  bool EsNuevoPropuesto() const;
  bool Escrito();
  void ImprimeTestigo();
  void AsignaPosiciones();
  void ImprimeEtiquetas();
  void MuestraNumeroAsignado();
  void EnfocaSegunModelo();

  VentanaComprobante& v_;
  bool ocupado_ = false;
};

}  // namespace vwin
