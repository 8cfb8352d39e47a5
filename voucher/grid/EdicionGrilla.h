#pragma once
// In-cell editing of the voucher line grid: the floating editor txtEdit2 over the current
// cell, the cells that refuse it, the hand-over to the field validation, the moves after an
// accepted cell (new lines included), Delete, Insert and End on the grid, the decimal key,
// the type-ahead lookup and the panels that follow the current cell.

#include "voucher/grid/BarraInfoStock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid
namespace forms {
class TextBox;
}

namespace vgrid {

struct InfoStock;
struct ColoresStock;

// What the editing needs of the voucher window; the window installs its own.
class ServiciosEdicion {
 public:
  virtual ~ServiciosEdicion() = default;
  // The field validation by the editor's DataField (it shows its own messages).
  virtual void CampoValida(forms::TextBox& editor) = 0;
  // Set by the last CampoValida when it refused the value.
  virtual bool HayError() const = 0;
  virtual bool LectorCodigoBarra() const { return false; }  // ChkCodigoBarra ticked
  virtual bool ModoAnulaParte() const { return false; }     // mode "ANULA_PARTE"
  virtual bool ModoPlantilla() const { return false; }      // a load template is in use
  // chkMarca ticked and the brand panel not adding a line.
  virtual bool MarcaActiva() const { return false; }
  virtual void MostrarMarcaCodArtProv(const QString&, const QString&) {}
  virtual void MostrarImagen(const QString&, const QString&) {}
  virtual void ControlActivo(QWidget*) {}
  // The type-ahead lookup for a key released in the editor; a code chosen there comes back
  // through EdicionGrilla::CodigoSeleccionado.
  virtual void ActivaBusquedaCodigo(forms::TextBox&, int) {}
  // The editor's text has just been written into its cell; cambiada: it is not the text the
  // cell held when the editor opened.
  virtual void CeldaConfirmada(bool /*cambiada*/) {}
};

class EdicionGrilla : public QObject {
  Q_OBJECT

 public:
  // The grid and the editor must be on the same form; the bar may be null.
  EdicionGrilla(grid::FlexGridView* grilla, forms::TextBox* editor, ServiciosEdicion* servicios,
                BarraInfoStock* barra = nullptr, QObject* parent = nullptr);

  // Opens the editor for a typed character (or 0..32: the cell's text); false if refused.
  bool MsflexGridEdt(int& KeyAscii);
  // The commit-and-move entry of a key in the editor (also driven by program with 13, 0).
  void EditorKeyDown(int KeyCode, int Shift = 0);
  // Moves after an accepted cell.
  void EditKeyCode(int KeyCode, int Shift = 0);
  // Delete, End and Insert on the grid.
  void MsflexKey(int& KeyCode);
  // The double click: the editor on the current cell with its text.
  void DblClick();
  // A code chosen in the type-ahead lookup: validated and moved on as by Enter.
  void CodigoSeleccionado(const QString& codigo);
  void MuestraInfoStock();
  // The minimum and maximum of the current line, its colour, then the bar.
  void CargaMinimoMaximo(bool saltaConsulta, const QString& depositoCabecera,
                         const ColoresStock& colores);

  // The editor's text into the current cell, the editor hidden (nothing when it is hidden).
  void Confirma();

  // While one lives (an import, the grid's repaint held) the panels that follow the current
  // cell catch up once, at the end of the outermost: the stock bar shows what it was last
  // asked, the editor takes the properties of the last cell entered.
  class Retencion {
   public:
    explicit Retencion(EdicionGrilla* edicion);
    ~Retencion();
    Retencion(const Retencion&) = delete;
    Retencion& operator=(const Retencion&) = delete;

   private:
    QPointer<EdicionGrilla> edicion_;
    BarraInfoStock::Retencion barra_;
  };

  grid::FlexGrid& Grilla() const;

 private:
  bool Rechaza(long col) const;
  void PreparaEditor();
  void NuevaLinea();
  void Desplaza();
  void PanelMarca();
  void Conecta();
  void OnEditorKeyPress(int& KeyAscii);
  void OnEditorValidate();
  void AbreEditor(const QString& texto, int selStart);

  QPointer<grid::FlexGridView> view_;
  QPointer<forms::TextBox> editor_;
  ServiciosEdicion* servicios_;
  QPointer<BarraInfoStock> barra_;
  bool moviendo_ = false;
  QString celdaAlAbrir_;  // the cell's text when the editor opened over it  // the focus goes to
                          // the grid after an accepted key
  // While held: the last cell entered, and whether the editor was hidden then.
  struct Entrada {
    long columna;
    bool vaciaEditor;
  };
  int retenciones_ = 0;
  std::optional<Entrada> entrada_;
};

}  // namespace vgrid
