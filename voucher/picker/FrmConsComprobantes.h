#pragma once
// The voucher picker: a modal list of the vouchers of one type (or of a special key), with
// two search boxes. The caller sets TC, Filtro and NroComprobante, calls Form_Load and
// ShowModal, and reads NroComprobante, IdComplemento and Proveedor back.

#include "platform/forms/Form.h"
#include "voucher/picker/ConsultaComprobantes.h"

#include <QString>

namespace forms {
class CommandButton;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGridView;
}

class FrmConsComprobantes : public forms::Form, private vpick::VistaConsulta {
  Q_OBJECT

 public:
  explicit FrmConsComprobantes(QWidget* parent = nullptr);
  ~FrmConsComprobantes() override;

  QString TC;
  QString Filtro;
  QString NroComprobante;
  QString IdComplemento;
  QString Proveedor;

  forms::TextBox* TxtNombre;
  forms::TextBox* TxtNumero;
  forms::CommandButton* CmdBuscar;
  grid::FlexGridView* ListView1;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;

  // The first run, then the touch layout where this workstation asks for it.
  void Form_Load();
  void ConsultaCptes();
  void Encolumnar() override;
  void AplicaDisenoTactil();
  void Aceptar();
  void Cancelar();
  // A click on the header of column n (from 1).
  void OrdenaColumna(int columna);

  const vpick::ListaComprobantes& Lista() const { return lista_; }
  vpick::ListaComprobantes& Lista() { return lista_; }
  const vpick::ResultadoConsulta& UltimaCorrida() const { return corrida_; }
  bool Tactil() const { return tactil_; }
  // The list's rows shown again after a change of the model (a sort, a tick).
  void MuestraFilas();

 private:
  void FilasNuevas() override;
  void CreaControles();
  void Conecta();
  void SeleccionaCaja(forms::TextBox* caja);
  void ClickLista();
  void MuestraSeleccion();
  // The touch layout's selection: the current row whole.
  void FilaEntera();
  void Descarga();
  // Grid rows from desde (from 0) to the list's end; the header row and widths stay.
  void VuelcaFilas(int desde);

  vpick::ListaComprobantes lista_;
  vpick::ResultadoConsulta corrida_;
  bool tactil_ = false;
  bool consultando_ = false;
  bool pintando_ = false;
  int mostradas_ = 0;
};
