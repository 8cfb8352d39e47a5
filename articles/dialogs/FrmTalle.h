#pragma once
// "Información de los Talles, Colores, Sexos": the quantity of an incoming line of an article
// entered by variant, spread over sizes, colours and sexes. The caller sets the members,
// calls Mostrar() and reads TalleColorSexo, Cantidades and CantidadPedida back; after a
// cancel they hold what was given, so writing them back leaves the line as it was.

#include "platform/forms/Form.h"
#include "platform/vb/Currency.h"

#include <QStringList>

namespace vgrid {
class EditorCelda;
}
namespace forms {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid

class FrmTalle : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmTalle(QWidget* parent = nullptr);

  QString Talle;
  QString Color;
  QString Sexo;
  QString TalleColorSexo;
  QString Cantidades;
  double CantidadPedida = 0;
  double CantidadRestante = 0;
  QString eIdArticulo;
  bool ePermiteModificarCantidades = false;
  // True once the user accepted.
  bool Aceptado = false;

  // The load: look, grid, combos and lines, the first proposal. Raises on a database fault.
  void Form_Load();
  // Form_Load, then the modal show.
  int Mostrar();

  double CantidadEnGrilla() const;
  void AsignarDatos();
  void TomarDatos();
  void BorraDatos();
  bool CampoValida(forms::TextBox* editor, bool forzar);
  void MsflexKey(int KeyCode);
  void EditKeyCode(int KeyCode, int Shift);
  void MsflexGridEdt(int KeyAscii);
  bool ColEdit(long col, long row) const;
  void TextPropiedades(long col);
  void BlanqueaFila(long row, long primeraCol);
  bool ExisteEnGrid(const QString& variante, long filaIgnorada, long& filaHallada) const;

  // The buttons and keys.
  void Aceptar();
  void Cancelar();
  // Enter in txtCantidad: the chosen variant with the quantity typed goes into the grid.
  void AgregaVariante();

  grid::FlexGrid& g() const;

  forms::Frame* Frame1;
  forms::Label* Label5[5] = {};
  forms::ComboBox* dpdTalle;
  forms::ComboBox* dpdColor;
  forms::ComboBox* dpdSexo;
  forms::TextBox* txtCantidad;
  grid::FlexGridView* MSFlexGrid1;
  forms::TextBox* txtEdit;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;

 private:
  void InicializaGrilla();
  void ProponeCantidad();
  void AgregaEnGrilla(const QString& talle, const QString& color, const QString& sexo,
                      const QString& cantidad);
  void CargaHabilitados(const QString& clave, QStringList& arreglo, forms::ComboBox* combo);
  void SeleccionaDefault(forms::ComboBox* combo, const QString& valor);
  void QuitaFila(long fila);
  void Construye();
  void Conecta();
  vb::Currency Total() const;
  bool ConfirmaDiferencia(vb::Currency total, const QString& motivo);

  QStringList talles_;
  QStringList colores_;
  QString listaRecibida_;
  QString cantidadesRecibidas_;
  vgrid::EditorCelda* editor_ = nullptr;
};
