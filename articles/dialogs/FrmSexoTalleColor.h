#pragma once
// "Detalle de producto sexo/talle/color": the quantity of a line of an article with variant
// articles (codes "base|sex|size|colour") spread over those variants, each shown with its
// stock in the voucher's warehouse. The caller sets pArticulo, DepositoBuscado and
// pCantOriginal, calls Mostrar() and reads pAceptar and the grid (LineasElegidas()).

#include "platform/forms/Form.h"
#include "platform/vb/Currency.h"

#include <QList>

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

// A voucher line the dialog gives: the variant's code and its quantity.
struct LineaVariante {
  QString codigo;
  vb::Currency cantidad;
};

class FrmSexoTalleColor : public forms::Form {
  Q_OBJECT

 public:
  enum Columna : int { cCodigo = 1, cDescripcion, cSexo, cTalle, cColor, cCantidad, cStock };

  explicit FrmSexoTalleColor(QWidget* parent = nullptr);

  QString pArticulo;
  QString DepositoBuscado;
  double pCantOriginal = 0;
  bool pAceptar = false;
  bool pCantCero = false;

  // The load: the grid filled as far as the database allows, the cursor on the first quantity.
  void Form_Load();
  int Mostrar();

  void generar();
  void InicializaGrid();
  void cargarArticulos();
  double obtnerStock(const QString& codigo);
  void MsflexGridEdt(int KeyAscii);
  void EditKeyCode(int KeyCode, int Shift);
  // The variants as a matrix of sizes by colours; no window of the program shows it.
  void armarGrid();
  QString obtenerColor(const QString& Articulo);
  QString obtenerTalle(const QString& Articulo);

  void Aceptar();
  void Cancelar();
  // The rows with a quantity above 0, as the voucher lines they become.
  QList<LineaVariante> LineasElegidas() const;

  grid::FlexGrid& g() const;

  grid::FlexGridView* MSFlexGrid1;
  forms::TextBox* txtEdit;
  forms::Label* lbldetalle;
  forms::CommandButton* cmdAceptar;
  forms::CommandButton* cmdCancelar;

 protected:
  // The grid takes the focus on the first quantity each time the dialog shows.
  void showEvent(QShowEvent* event) override;

 private:
  void Construye();
  void Conecta();
  void AgregaVariante(const QString& codigo, const QString& descripcion, const QString& talle,
                      const QString& color, bool suspendido);
  void PintaFila(long fila, qint64 color);
  vb::Currency Total() const;
  // The condition "idarticulo LIKE" the base code followed by sufijo, its wildcards escaped.
  QString CondicionBase(const QString& sufijo) const;

  vgrid::EditorCelda* editor_ = nullptr;
};

// True when the article has variant articles that carry a size.
bool TieneVariantes(const QString& articulo);
// Opens the dialog for the line; the lines to add, or none when the user did not accept.
QList<LineaVariante> PideVariantesLinea(const QString& articulo, const QString& deposito,
                                        double cantidad, bool* cantidadCero = nullptr);

// A text compared with LIKE as it stands: its wildcards "%", "_" and "[" in brackets.
QString EscapaLike(const QString& texto);
