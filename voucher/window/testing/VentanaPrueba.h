#pragma once
// A stand-in for the voucher window on values: thirteen header boxes by DataField, a type
// list, a real command bar and grid model, and every procedure of the other parts recorded
// in Llamadas. Tests point the procedures they do not test at lambdas.

#include "platform/grid/FlexGrid.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/window/VentanaComprobante.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace vwin::testing {

class VentanaPrueba : public VentanaComprobante {
 public:
  // The DataFields of txtFields(0..12) in index order.
  static const QStringList& CamposCabecera();

  VentanaPrueba();
  ~VentanaPrueba() override;

  EstadoVentana& Estado() override { return estado; }
  grid::FlexGrid& Grilla() override { return *grilla; }
  UtilKor& Barra() override { return *barra; }

  QString Campo(const QString& dataField) const override;
  void PonCampo(const QString& dataField, const QString& texto) override;
  QStringList Campos() const override { return campos; }
  void PonCampos(const QStringList& textos) override;

  QString TextoLista() const override;
  bool EligeTipo(const QString& tc) override;
  void MuestraAviso(const QString& texto) override { aviso = texto; }

  void Inicializa() override;
  void AsignarNumeroComprobante() override;
  void DetalleOn(bool detalle) override;
  bool Datosvalidos() override;
  bool ValidaOrigen() override;
  void ActualizarDatos() override;
  void AbrirRecordset(const QString& tabla) override;
  void AsignarDatos() override;
  void ImportarDatos(QString& nombre) override;
  void cmdConsultar() override;
  void CampoValida(forms::TextBox& caja) override;
  void Descarga() override;

  // Adds a type-list entry as the window builds it ("  TR - TRANSFERENCIA   TR").
  void AgregaTipo(const QString& tc, const QString& descripcion);

  EstadoVentana estado;
  std::unique_ptr<grid::FlexGrid> grilla;
  std::unique_ptr<UtilKor> barra;
  QStringList campos;    // txtFields(0..12)
  QStringList lista;     // CmbLista's entries
  int elegido = -1;      // the chosen entry
  QString aviso;         // LblMensaje's caption
  bool detalle = false;  // the phase set by the last DetalleOn
  QStringList llamadas;  // the procedures called, in order

  // What the recorded procedures do besides being recorded (nothing when empty).
  std::function<bool()> datosValidos, validaOrigen;
  std::function<void()> actualizarDatos, asignarNumero, asignarDatos, inicializa;
  std::function<void(const QString&)> abrirRecordset;
  std::function<void(forms::TextBox&)> campoValida;
};

}  // namespace vwin::testing
