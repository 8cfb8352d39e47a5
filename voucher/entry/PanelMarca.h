#pragma once
// The brand quick-entry panel above the line grid (FrmMarca): part of a brand name picked
// from a list, the supplier's article code and the quantity add the article as a new line,
// validated as a typed one. While it shows, the current line of the grid fills it.

#include "platform/forms/StaticControls.h"
#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

#include <QString>

class QListWidget;
class QWidget;
namespace forms {
class TextBox;
class CommandButton;
}  // namespace forms

// What the panel needs of the voucher window; the window installs its own.
class VentanaMarca {
 public:
  virtual ~VentanaMarca() = default;
  virtual stock::Grilla& Grilla() = 0;
  virtual ValidacionCampos& Validacion() = 0;
  // The window's current control (mControlActivo), which its lookup command reads.
  virtual void PonControlActivo(QWidget* /*control*/) {}
  // The lookup item of the command bar (CONSULTAR).
  virtual void HabilitaConsulta(bool /*habilitada*/) {}
  // The grid brings the row into sight (the line just added).
  virtual void MuestraFila(long /*fila*/) {}
};

class PanelMarca : public forms::Frame {
  Q_OBJECT

 public:
  // The brand list is placed over the window under the panel: lista is its parent (the
  // window), the panel's parent when null.
  explicit PanelMarca(VentanaMarca& ventana, QWidget* parent = nullptr, QWidget* lista = nullptr);

  forms::Label* Label10 = nullptr;
  forms::TextBox* TxtMarca_Nombre = nullptr;
  forms::TextBox* TxtMarca_CodArtProv = nullptr;
  forms::Label* LblDescArticulo = nullptr;
  forms::TextBox* TxtMarca_Cantidad = nullptr;
  forms::CommandButton* CmdAceptarMarca = nullptr;
  QListWidget* ListBuscaTextual = nullptr;

  // chkMarca.Click with the box's value: the panel shows while it is ticked; hiding keeps
  // what it holds.
  void chkMarca_Click(int valor);
  // True while the panel adds a line: the grid's row changes must not refill it then.
  bool AgregandoDesdeMarca() const { return agregando_; }
  // The grid's click and enter-cell with column 0 of the current line: refills the panel
  // while it shows and is not adding.
  void FilaActual(const QString& IdArticulo);
  // Brand, supplier code and description of the article into the panel (empty for none).
  void MostrarMarcaCodArtProv(const QString& IdArticulo);
  // "Agregar": one line for the brand and supplier code with the quantity. True when a line
  // was added; the panel is then empty and the focus in the brand box.
  bool CmdAceptarMarca_Click();

 private:
  void teclaMarca(int& KeyCode, int Shift);
  void teclaCodigo(int& KeyCode, int Shift);
  void teclaLista(int& KeyCode, int Shift);
  void llenaLista(const QString& texto);
  void ocultaLista();
  void aLaLista();
  void entra(forms::TextBox* caja, bool consulta);
  bool agrega();

  VentanaMarca& v_;
  bool agregando_ = false;
  bool enAlta_ = false;  // one confirmation adds one line
};
