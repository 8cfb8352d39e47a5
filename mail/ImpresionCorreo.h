#pragma once
// What the automatic mail needs of the voucher printing road: the print data of a voucher,
// its report rendered to the screen or to a file of a given type, and the addresses of an
// account. The default fills AUX_MV_CPTE, renders through the print engine with the voucher
// type as the report, and reads the account's own address; the program may install the
// voucher printing road instead.

#include <QString>

#include <memory>

namespace mail {

class ImpresionCorreo {
 public:
  virtual ~ImpresionCorreo() = default;
  // Fills the work tables of the voucher; false when they could not be filled.
  virtual bool GeneraDatos(const QString& TC, const QString& Sucursal, const QString& Numero,
                           const QString& Letra);
  // The voucher's report to the screen (archivo empty) or into archivo with the type code.
  virtual void Imprime(const QString& TC, const QString& IdComprobante, QString& Seleccion,
                       const QString& archivo, int tipo);
  // The account's addresses for the voucher type, joined by ";"; empty when none.
  virtual QString MailsCuenta(const QString& TC, const QString& Cuenta);
};

// The engine's destination for Imprime: the screen (archivo empty) or the file of that type.
void FijaSalidaCorreo(const QString& archivo, int tipo);

ImpresionCorreo& gImpresionCorreo();
void InstalaImpresionCorreo(std::unique_ptr<ImpresionCorreo> servicio);

}  // namespace mail
