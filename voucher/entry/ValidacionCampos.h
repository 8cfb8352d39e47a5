#pragma once
// The voucher window's field validation as the bulk sources of lines drive it. The window
// installs its own; tests install fakes.

#include <QString>

class ValidacionCampos {
 public:
  virtual ~ValidacionCampos() = default;
  // Validates texto as the cell of dataField ("IdArticulo", "Cantidad", ...) of the line
  // grid's current row and fills the dependent cells; true when accepted. silencioso: a
  // refusal shows no message (the caller reports it).
  virtual bool CampoValida(const QString& dataField, const QString& texto, bool silencioso) = 0;
};
