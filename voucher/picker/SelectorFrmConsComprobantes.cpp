/*
 * Answers the line grid's voucher lookup by loading the picker, showing it modally and copying its
 * three answer members back.
 */
#include "voucher/picker/SelectorFrmConsComprobantes.h"

#include "voucher/picker/FrmConsComprobantes.h"

#include <QApplication>

namespace vpick {

void SelectorFrmConsComprobantes::Muestra(const QString& TC, const QString& Filtro,
                                          QString& NroComprobante, QString& IdComplemento,
                                          QString& Proveedor) {
  // a new dialog for every lookup, so its members start empty
  FrmConsComprobantes f(QApplication::activeWindow());
  f.TC = TC;
  f.Filtro = Filtro;
  f.NroComprobante.clear();
  f.Form_Load();
  f.ShowModal();
  // All three are overwritten even after a cancel, when the dialog's members are still empty and
  // so clear the caller's values.
  NroComprobante = f.NroComprobante;
  IdComplemento = f.IdComplemento;
  Proveedor = f.Proveedor;
}

void InstalaSelectorFrmConsComprobantes() {
  vgrid::InstalaSelectorComprobantes(std::make_unique<SelectorFrmConsComprobantes>());
}

}  // namespace vpick
