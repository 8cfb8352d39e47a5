/*
 * Lets the operator pick a voucher through a picker installed from outside, and writes texts into
 * status-bar panels. Without a picker ConsultaComprobante just gives an empty answer.
 */
#include "voucher/grid/Comprobantes.h"

#include "platform/forms/StatusBar.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "voucher/grid/Errores.h"

namespace vgrid {

namespace {

std::unique_ptr<SelectorComprobantes>& Selector() {
  static std::unique_ptr<SelectorComprobantes> s;
  return s;
}

}  // namespace

void InstalaSelectorComprobantes(std::unique_ptr<SelectorComprobantes> selector) {
  Selector() = std::move(selector);
}

void ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro,
                         QString* IdComplemento, QString* Proveedor) {
  // Emptied before TC and Filtro are used, so neither may be the same variable as respuesta.
  respuesta.clear();
  if (!Selector()) return;
  vb::RunStep(
      [&] {
        // The picker fills locals, so if it throws, the optional outputs keep the caller's values.
        QString numero, complemento, proveedor;
        Selector()->Muestra(TC, Filtro, numero, complemento, proveedor);
        respuesta = numero;
        if (IdComplemento) *IdComplemento = complemento;
        if (Proveedor) *Proveedor = proveedor;
      },
      [](int) { return RespondeErrorDatos(QStringLiteral("ConsultaComprobante")); });
}

void MuestraDetalle(const QString& Detalle, forms::StatusBar& StatB, int Columna) {
  forms::StatusPanel* panel = StatB.Panels(Columna);
  // A panel number the bar does not have goes to the caller as error 35600.
  if (!panel) throw vb::RuntimeError(35600, QStringLiteral("Índice fuera de los límites"));
  panel->SetText(Detalle);
}

}  // namespace vgrid
