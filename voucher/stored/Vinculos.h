#pragma once
// Questions about stored sales vouchers: pending real charges of an account, vouchers made
// from a voucher, and how much of an article of a voucher is still to be delivered.

#include "platform/vb/Currency.h"

#include <QString>

namespace guardados {

// The pending-charges form, supplied by a higher layer (voucher/extras).
class FormularioCargosReales {
 public:
  virtual ~FormularioCargosReales() = default;
  // Shows the account's pending charges modally; returns when it is closed.
  virtual void Muestra(const QString& Cliente, const QString& Matricula) = 0;
};

vb::Currency ImporteCargosReales(const QString& Cuenta);
void ControlDeCargosReales(FormularioCargosReales& FrmCtrlCargosReales, const QString& Cliente,
                           const QString& Matricula = QString());
bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                     const QString& Complemento = QString(),
                                     bool TenerEnCuentaAnulados = false);
vb::Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);
// Ordered less applied, never below 0; Aplicado receives the applied quantity.
double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                       double* Aplicado = nullptr);

}  // namespace guardados
