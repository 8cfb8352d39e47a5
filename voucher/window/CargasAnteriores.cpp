/*
 * Replaces the contents of the open voucher with a saved load, after a confirmation and a file
 * choice. The public command runs the whole sequence as one guarded step, so an error ends in a
 * message and a false result. The file chooser sits behind an interface held in one shared slot,
 * which the install function writes and each run reads afresh. Window state is read before the
 * load and put back after it, so that order matters.
 */
#include "voucher/window/CargasAnteriores.h"

#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Placement.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "voucher/entry/CargasGuardadas.h"
#include "voucher/window/EstadoVentana.h"
#include "voucher/window/FrmCargasGuardadas.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/VentanaComprobante.h"

#include <QStringList>

namespace vwin {
namespace {

class DialogoCargas : public SelectorCargas {
 public:
  QString EligeArchivo(const QString& titulo, const QString& carpeta,
                       const QString& filtro) override {
    FrmCargasGuardadas f(titulo, carpeta, filtro, dialogs::OwnerWindow());
    f.ShowModal();
    return f.Elegido;
  }
};

// Returned by reference, so the same static pointer serves both for reading and for installing.
std::shared_ptr<SelectorCargas>& Instalado() {
  static std::shared_ptr<SelectorCargas> selector;
  return selector;
}

// An empty slot falls back to the built-in dialog, so installing nullptr restores it.
SelectorCargas& Selector() {
  static DialogoCargas dialogo;
  return Instalado() ? *Instalado() : dialogo;
}

// The second button, No, is the default: pressing Enter straight away leaves the voucher as it is.
bool Confirma() {
  return dialogs::MsgBox(
             QStringLiteral("Este proceso va a tomar una carga guardada previamente \r\n"
                            "y la va a aplicar sobre el comprobante actual.\r\n\r\n"
                            "¿Querés continuar?"),
             dialogs::vbYesNo + dialogs::vbDefaultButton2 + dialogs::vbQuestion,
             QStringLiteral("Recuperar carga guardada")) == dialogs::vbYes;
}

bool Aplica(VentanaComprobante& v, ValidacionCampos& validacion) {
  const QString archivo = Selector().EligeArchivo(
      QStringLiteral("Seleccionar carga guardada"), ObtieneCarpetaTemporal(),
      FiltroCargasGuardadas(NombreBaseAutosave(), NombreEjecutable()));
  // Cancelling leaves here, before any field or flag of the voucher is touched.
  if (archivo.isEmpty()) return false;
  // The load fills the voucher on screen: its number and its mode stay, so that a new voucher
  // is still saved as new and a stored one as its change.
  const QStringList numero = v.Campos().mid(0, 3);
  EstadoVentana& e = v.Estado();
  const bool modificacion = e.mEsModificacion;
  if (!RecuperaAutosave(v, archivo)) return false;
  QStringList campos = v.Campos();
  // Only the first three fields are put back over the loaded ones; the double bound covers lists
  // shorter than three.
  for (qsizetype i = 0; i < numero.size() && i < campos.size(); ++i) campos[i] = numero[i];
  v.PonCampos(campos);
  e.mEsModificacion = modificacion;
  // A window that was in neither mode also comes out as new, since only the modification flag is
  // consulted.
  e.mEsAlta = !modificacion;
  e.mEsBaja = false;
  v.DetalleOn(true);
  // The lines come from an old entry: articles and quantities may no longer be valid.
  const QStringList rechazados = RevalidaLineas(v.Grilla(), validacion);
  if (!rechazados.isEmpty())
    dialogs::MsgBox(QStringLiteral("Estos artículos de la carga guardada ya no se aceptan y se "
                                   "quitaron del comprobante:\r\n") +
                        rechazados.join(QStringLiteral(", ")),
                    dialogs::vbExclamation, QStringLiteral("Recuperar carga guardada"));
  return true;
}

}  // namespace

// Pieces are taken two by two and a last one without a partner is dropped: "A|*.x|B" gives the
// single pair A, *.x, and an empty filter gives none.
QList<QPair<QString, QString>> OpcionesFiltro(const QString& filtro) {
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QList<QPair<QString, QString>> opciones;
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
    opciones.append({partes[i].trimmed(), partes[i + 1].trimmed()});
  return opciones;
}

void InstalaSelectorCargas(std::shared_ptr<SelectorCargas> selector) {
  Instalado() = std::move(selector);
}

bool InsertaDesdeCargasAnteriores(VentanaComprobante& v, ValidacionCampos& validacion) {
  if (!Confirma()) return false;
  // Set only once Aplica returns, so an error partway through still reports false.
  bool aplicada = false;
  vb::RunStep([&] { aplicada = Aplica(v, validacion); },
              [](int) {
                dialogs::MsgBox(QStringLiteral("No se pudo seleccionar la carga guardada.\r\n"
                                               "Detalle: ") +
                                    vb::CurrentError().Description,
                                dialogs::vbExclamation, QStringLiteral("Recuperar carga"));
                return vb::ErrorAnswer::Leave;
              });
  return aplicada;
}

}  // namespace vwin
