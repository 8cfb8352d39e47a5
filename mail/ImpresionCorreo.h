#pragma once
// What the automatic mail needs of the voucher printing road: the print data of a voucher,
// its report rendered to the screen or to a file of a given type, and the addresses of an
// account. The default fills AUX_MV_CPTE, renders through the voucher print
// (impresion::ImprimirComprobante) and takes the account's contacts for the voucher family;
// a test may install another.

#include <QString>
#include <QStringList>

#include <memory>

namespace mail {

class ImpresionCorreo {
 public:
  virtual ~ImpresionCorreo() = default;
  // Fills the work tables of the voucher; false when they could not be filled.
  virtual bool GeneraDatos(const QString& TC, const QString& Sucursal, const QString& Numero,
                           const QString& Letra);
  // One rendering of the voucher's report to the screen (archivo empty) or into archivo with
  // the type code. Formulas: the report's formula values; Formulario: "Todos" for a voucher,
  // empty for a receipt. Seleccion comes back with the voucher's own condition. False when
  // nothing was rendered.
  virtual bool Imprime(const QString& TC, const QString& IdComprobante, QString& Seleccion,
                       const QStringList& Formulas, const QString& Formulario,
                       const QString& archivo, int tipo);
  // The account's addresses for the voucher type, joined by ";"; empty when none.
  virtual QString MailsCuenta(const QString& TC, const QString& Cuenta);
};

ImpresionCorreo& gImpresionCorreo();
void InstalaImpresionCorreo(std::unique_ptr<ImpresionCorreo> servicio);

}  // namespace mail
