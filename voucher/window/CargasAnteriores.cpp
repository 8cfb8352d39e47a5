#include "voucher/window/CargasAnteriores.h"

#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "voucher/entry/CargasGuardadas.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/VentanaComprobante.h"

#include <QFileDialog>
#include <QStringList>

namespace vwin {
namespace {

class DialogoCargas : public SelectorCargas {
 public:
  QString EligeArchivo(const QString& titulo, const QString& carpeta,
                       const QString& filtro) override {
    return QFileDialog::getOpenFileName(nullptr, titulo, carpeta, FiltroDialogo(filtro));
  }
};

std::shared_ptr<SelectorCargas>& Instalado() {
  static std::shared_ptr<SelectorCargas> selector;
  return selector;
}

SelectorCargas& Selector() {
  static DialogoCargas dialogo;
  return Instalado() ? *Instalado() : dialogo;
}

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
  if (archivo.isEmpty() || !RecuperaAutosave(v, archivo)) return false;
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

QString FiltroDialogo(const QString& filtro) {
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList opciones;
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    const QString patron = QStringLiteral("(") + partes[i + 1].trimmed() + QLatin1Char(')');
    const QString descripcion = partes[i].trimmed();
    // Qt takes the patterns from the last parentheses.
    opciones << (descripcion.endsWith(patron) ? descripcion
                                              : descripcion + QLatin1Char(' ') + patron);
  }
  return opciones.join(QStringLiteral(";;"));
}

void InstalaSelectorCargas(std::shared_ptr<SelectorCargas> selector) {
  Instalado() = std::move(selector);
}

bool InsertaDesdeCargasAnteriores(VentanaComprobante& v, ValidacionCampos& validacion) {
  if (!Confirma()) return false;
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
