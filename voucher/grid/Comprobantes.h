#pragma once
// Picking an existing voucher of one type through the voucher picker of a higher layer,
// and the text of a status-bar panel.

#include <QString>

#include <memory>

namespace forms {
class StatusBar;
}

namespace vgrid {

class SelectorComprobantes {
 public:
  virtual ~SelectorComprobantes() = default;
  // Shown modally with TC, Filtro and NroComprobante empty; NroComprobante comes back empty
  // when the operator cancelled.
  virtual void Muestra(const QString& TC, const QString& Filtro, QString& NroComprobante,
                       QString& IdComplemento, QString& Proveedor) = 0;
};
void InstalaSelectorComprobantes(std::unique_ptr<SelectorComprobantes> selector);

// respuesta: the chosen voucher's number, empty when cancelled (or no picker installed).
void ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro = QString(),
                         QString* IdComplemento = nullptr, QString* Proveedor = nullptr);

// The text of panel Columna (from 1) of the status bar.
void MuestraDetalle(const QString& Detalle, forms::StatusBar& StatB, int Columna = 1);

}  // namespace vgrid
