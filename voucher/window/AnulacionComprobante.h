#pragma once
// The annulment of a stored voucher as one transaction: its stock rows and the consumption
// parts made from it are marked annulled, what it did elsewhere is undone (the reception
// state of the purchase orders it received, the inventory it closed), the audit row is
// written and its ledger entries are deleted. Its number stays in the register of used
// numbers, since the annulled rows keep it.

#include <QStringList>

namespace vwin {

class VentanaComprobante;
struct DatosComprobante;

void AnulaComprobante(VentanaComprobante& v, const DatosComprobante& d);

// The statements that give each purchase order received by the reception d the state it has
// from the receptions still in force (read before the reception is marked annulled).
QStringList SentenciasRecepcionOrdenes(const DatosComprobante& d);

}  // namespace vwin
