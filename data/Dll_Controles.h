#pragma once
// Data-entry operations on arrays of text boxes bound by field name. A box names its
// field in the dynamic property "DataField".

#include <QList>
#include <QString>

#include <memory>

class QChar;
class QWidget;

namespace ado {
class Recordset;
}

class Dll_Controles {
 public:
  // Each box filled from the field its DataField names; a box with no such field keeps
  // its text.
  void CargaControles(const QList<QWidget*>& controles, ado::Recordset& rs) const;
  // The form's data boxes cleared: the members of the array named nombreArreglo (object
  // names that begin with it, any case), or every box with a DataField when empty. Boxes of
  // a window parented to the form (a dialog, another form) are not the form's.
  void LimpiaControles(QWidget* formulario, const QString& = QString(), const QString& = QString(),
                       const QString& nombreArreglo = QStringLiteral("txtfields")) const;
  // Enter (13, or Qt's Return and Enter keys) leaves the field.
  bool EsTeclaAvance(int tecla) const;
  // The keys that leave the editor over a grid cell: those that leave a field, and Escape
  // (27), Up (38) and Down (40), which in a grid drop the text or move a row. In a form's box
  // they leave nothing.
  bool EsTeclaSalidaCelda(int tecla) const;
  void AvanzaControl(int tecla) const;
  // In a box marked numeric (property "Numerico") a typed "," or "." becomes the decimal
  // separator and other characters than digits, sign and separator are dropped (0).
  void FiltraTecla(QWidget* control, QChar& caracter) const;
  QString SeparadorDecimal() const;
  // Index of the member whose DataField equals nombre (any case); -1 when none.
  int BuscaIndiceControl(const QString& nombre, const QList<QWidget*>& controles,
                         const QString& = QString()) const;
  void SeleccionaTexto(QWidget* control, const QString& = QString()) const;
};

Dll_Controles& gControles();
void LiberaControles();
