#pragma once
// "Insertar desde cargas anteriores": an archived entry of this program chosen in the list of
// saved loads and applied to the voucher on screen, every line of it validated again.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class ValidacionCampos;

namespace vwin {

class VentanaComprobante;

// The list the command chooses from. The window installs its own; tests install fakes.
class SelectorCargas {
 public:
  virtual ~SelectorCargas() = default;
  // The chosen file, empty when the user cancelled. filtro: "description|pattern" pairs
  // joined by "|", the first one chosen at the start.
  virtual QString EligeArchivo(const QString& titulo, const QString& carpeta,
                               const QString& filtro) = 0;
};

// The choices of filtro: each description with its file-name pattern.
QList<QPair<QString, QString>> OpcionesFiltro(const QString& filtro);

// nullptr: the list of saved loads.
void InstalaSelectorCargas(std::shared_ptr<SelectorCargas> selector);

// The menu item's click: asks, lets the user choose an archived entry in the auto-save
// folder, puts it on screen and validates each line again through validacion; a refused
// article's line is taken out and named to the user. True when an entry was applied.
bool InsertaDesdeCargasAnteriores(VentanaComprobante& v, ValidacionCampos& validacion);

}  // namespace vwin
