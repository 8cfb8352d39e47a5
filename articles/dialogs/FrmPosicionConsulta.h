#pragma once
// "Posiciones": the warehouse position of the current voucher line, chosen among the
// article's candidate positions that hold a balance of it, with each one's capacity and free
// room in the line's unit. The caller sets the members, calls CargaDatos(), shows it and
// reads iPosicionDevuelta (empty: no choice).

#include "platform/forms/Form.h"

namespace vgrid {
class EditorCelda;
}
namespace forms {
class CommandButton;
class Label;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid

class FrmPosicionConsulta : public forms::Form {
  Q_OBJECT

 public:
  enum Columna : int { cPosicion, cDescripcion, cOrden, cUnidad, cCapacidad, cDisponible };

  explicit FrmPosicionConsulta(QWidget* parent = nullptr);

  QString Deposito;
  QString IUNIDAD;
  double Cantidad1 = 0;
  QString Articulo;
  QString ArticuloDescripcion;
  QString iPosicionDevuelta;

  void CargaDatos();
  void InicializaGrid();
  void VerificaAnteriores();
  void AjustaAnchoColumnas();
  void MsflexGridEdt(int KeyAscii);
  void Text_Propiedades(long col);
  void EditKeyCode(int KeyCode, int Shift);
  bool CampoValida(forms::TextBox* editor);

  void Aceptar();
  void Cancelar();

  grid::FlexGrid& g() const;

  forms::Label* lblArticulo;
  grid::FlexGridView* MSFlexGrid1;
  forms::TextBox* txtEdit;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;

 private:
  vgrid::EditorCelda* editor_ = nullptr;
};

// For the line of the grid: the position chosen in the dialog (trimmed), or the empty text.
QString PidePosicionLinea(grid::FlexGrid& grilla, long fila, const QString& deposito);
