#pragma once
// What the automatic mail needs of the receipt print data: the print lines of a receipt or a
// payment order (withholding certificates too) in AUX_MV_CPTE, and the formula values of its
// report. The default has none: it says so, and the mail is not sent. The program installs
// the real filler.

#include <QString>
#include <QStringList>

#include <memory>

namespace mail {

class DatosImpresionRecibos {
 public:
  virtual ~DatosImpresionRecibos() = default;
  // Fills the session's rows of AUX_MV_CPTE and appends the report's formula assignments to
  // Formulas. Cuenta is empty for a receipt. False, with Falla saying why, when the rows could
  // not be filled.
  virtual bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                                 const QString& Numero, const QString& Letra,
                                                 const QString& Cuenta, QStringList& Formulas,
                                                 int CopiasPorPagina, int Items, QString& Falla);
};

DatosImpresionRecibos& gDatosImpresionRecibos();
// nullptr puts the default back.
void InstalaDatosImpresionRecibos(std::unique_ptr<DatosImpresionRecibos> servicio);

}  // namespace mail
