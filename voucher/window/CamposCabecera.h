#pragma once
// The header boxes txtFields(0..12): focus colours, the active control, the type-ahead
// drop-down, validation when the cursor leaves a box, and the lookup of the active control.

#include "platform/forms/ControlArray.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class BusquedaCodigo;
namespace forms {
class CheckBox;
class Label;
class TextBox;
}  // namespace forms

namespace vwin {

class VentanaComprobante;

struct ControlesCabecera {
  forms::ControlArray<forms::TextBox>* txtFields = nullptr;
  BusquedaCodigo* BusquedaCodigo1 = nullptr;
  forms::TextBox* txtEdit2 = nullptr;  // the grid's cell editor
  forms::TextBox* TxtMarca_Nombre = nullptr;
  forms::TextBox* TxtMarca_CodArtProv = nullptr;
  BusquedaCodigo* BusquedaCodigo2 = nullptr;  // the cell editor's drop-down
  forms::Label* LblDescArticulo = nullptr;    // the brand panel's article
  forms::CheckBox* ChkStockDeposito = nullptr;
};

class CamposCabecera : public QObject {
  Q_OBJECT

 public:
  // Connects the header boxes' events, those of BusquedaCodigo1, and the focus of the cell
  // editor and the brand boxes (they become the active control).
  CamposCabecera(VentanaComprobante& v, const ControlesCabecera& c, QObject* parent = nullptr);

  // The lookup of the active control (CONSULTAR, F5, a right click on a header box).
  void cmdConsultar();
  QWidget* ControlActivo() const { return mControlActivo; }
  void PonControlActivo(QWidget* w) { mControlActivo = w; }

  // The window's key preview: false for a key that stays with an open drop-down. F5 goes on
  // to the bar with the open drop-down's typed text in the active control (the cell
  // editor's own drop-down when that is the one open).
  bool TeclaParaBarra(int KeyCode);

  void txtFields_GotFocus(int Index);
  void txtFields_LostFocus(int Index);
  void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
  void txtFields_KeyUp(int Index, int& KeyCode, int Shift);
  void txtFields_KeyPress(int Index, int& KeyAscii);
  // Button 1 left, 2 right; X and Y in twips.
  void txtFields_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void txtFields_Validate(int Index, bool& Cancel);
  void BusquedaCodigo1_LostFocus();
  void BusquedaCodigo1_CodigoSeleccionado();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  forms::TextBox* Caja(int Index) const;
  forms::TextBox* CajaDe(const QString& dataField) const;
  // The value written into the active control and confirmed as with Enter; false when
  // there is none (nothing was chosen).
  bool Confirma(const QString& valor);
  void ConsultaArticuloMarca(const QString& texto);
  void ConsultaMarca();
  void ConsultaComprobantes(const QString& tipo, const QString& prefijo, bool validaSiempre);
  QString ConsultaArticulos(const QString& texto);
  QString ConsultaPosicion();
  void ConectaCabecera();
  void ConectaActivos();
  void AlCambiarFoco(QWidget* antes, QWidget* ahora);

  VentanaComprobante& v_;
  ControlesCabecera c_;
  QPointer<QWidget> mControlActivo;
  // The date the last date lookup chose, handed to the next one.
  QString fechaConsulta_;
  // The box and key of the last key down: a key released in another box (F2 pressed in the
  // grid, released in the date box the save focuses) opens no drop-down there.
  int cajaTecla_ = -1, tecla_ = -1;
  // The box whose focus went to another window (a message box) and comes back with it.
  int cajaEnOtraVentana_ = -1;
};

}  // namespace vwin
