#pragma once
// "Insertar desde cargas anteriores": an archived entry of this program chosen in a file
// dialog and applied to the voucher on screen, every line of it validated again.

#include <QString>

#include <memory>

class ValidacionCampos;

namespace vwin {

class VentanaComprobante;

// The file dialog of the command. The window installs its own; tests install fakes.
class SelectorCargas {
 public:
  virtual ~SelectorCargas() = default;
  // The chosen file, empty when the user cancelled. filtro: "description|pattern" pairs
  // joined by "|", the first one chosen at the start.
  virtual QString EligeArchivo(const QString& titulo, const QString& carpeta,
                               const QString& filtro) = 0;
};

// The choices of filtro as the standard dialog takes them: "description (pattern)" joined by ";;".
QString FiltroDialogo(const QString& filtro);

// nullptr: the standard open-file dialog.
void InstalaSelectorCargas(std::shared_ptr<SelectorCargas> selector);

// The menu item's click: asks, lets the user choose an archived entry in the auto-save
// folder, puts it on screen and validates each line again through validacion; a refused
// article's line is taken out and named to the user. True when an entry was applied.
bool InsertaDesdeCargasAnteriores(VentanaComprobante& v, ValidacionCampos& validacion);

}  // namespace vwin
