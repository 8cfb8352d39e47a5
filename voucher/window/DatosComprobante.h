#pragma once
// The voucher header as the save, the annulment and the copy into another company read it
// once at their start: the type in its stored form, the key, the header boxes trimmed.

#include <QString>

namespace vwin {

class VentanaComprobante;

struct DatosComprobante {
  QString TC;  // stored form of the chosen type (FormateaCodigo, width 4)
  QString Sucursal, Numero, Letra;
  QString Clave;  // branch + number + letter: IDCOMPROBANTE
  QString IdDeposito, IdDepositoDestino, IdMotivoStock, Fecha;
  QString IdComplemento = QStringLiteral("0");
  QString Cuenta;                // "PorDefault" when the supplier box is empty
  QString Observaciones;         // ControladoPor, as typed
  QString TcOrigen, CpteOrigen;  // the header's origin (empty without TC_Origen)
};

DatosComprobante LeeDatosComprobante(const VentanaComprobante& v);

}  // namespace vwin
