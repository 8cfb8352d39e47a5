/*
 * Measures a text in the font of a form and converts pixels to twips; a null form falls back to
 * the application's default font.
 */
#include "voucher/grid/MedidaTexto.h"

#include "platform/grid/VbColor.h"

#include <QFontMetrics>
#include <QWidget>

namespace vgrid {

long MedidaFormulario::Ancho(const QString& texto) const {
  const QFontMetrics fm(formulario_ ? formulario_->font() : QFont());
  return grid::TwipsOf(fm.horizontalAdvance(texto));
}

}  // namespace vgrid
