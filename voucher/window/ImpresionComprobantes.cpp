#include "voucher/window/ImpresionComprobantes.h"

#include "platform/dialogs/MsgBox.h"

namespace vwin {

namespace {

std::unique_ptr<ImpresionComprobantes>& instalada() {
  static std::unique_ptr<ImpresionComprobantes> servicio;
  return servicio;
}

}  // namespace

QString ImpresionNoDisponible::Mensaje() {
  return QStringLiteral("La impresión de comprobantes no está disponible en esta instalación.");
}

void ImpresionNoDisponible::ImprimirComprobante(const QString&, const QString&, const QString&,
                                                const QString&, QStringList&, QString&,
                                                QStringList&, bool, bool, const QString&,
                                                const QString&, bool, bool, DestinoImpresion) {
  dialogs::MsgBox(Mensaje(), dialogs::vbInformation, QStringLiteral("Aviso al Operador"));
}

ImpresionComprobantes& gImpresionComprobantes() {
  if (!instalada()) instalada() = std::make_unique<ImpresionNoDisponible>();
  return *instalada();
}

void InstalaImpresionComprobantes(std::unique_ptr<ImpresionComprobantes> servicio) {
  instalada() = std::move(servicio);
}

}  // namespace vwin
