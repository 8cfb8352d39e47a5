#pragma once
// Widths of grid columns are given as the width of a text in the host form's font.

#include <QString>

class QWidget;

namespace vgrid {

class MedidaTexto {
 public:
  virtual ~MedidaTexto() = default;
  // Width of the text in twips.
  virtual long Ancho(const QString& texto) const = 0;
  // Width of n capital letters X.
  long X(int n) const { return Ancho(QString(n, QLatin1Char('X'))); }
};

// Measures with the font of a form.
class MedidaFormulario : public MedidaTexto {
 public:
  explicit MedidaFormulario(const QWidget* formulario) : formulario_(formulario) {}
  long Ancho(const QString& texto) const override;

 private:
  const QWidget* formulario_;
};

}  // namespace vgrid
