#pragma once
// The print data and the renderings of one automatic mail, by voucher family: a cash closure
// prints its report once into the preview file; receipts and payment orders take their rows
// from the receipt print data, every other voucher from the voucher print data; then the
// preview file and the attachment.

#include <QString>

namespace mail {

enum class FamiliaCorreo { CierreCaja, Recibo, OrdenPago, Comprobante };
FamiliaCorreo FamiliaDe(const QString& TC);

// The selection a voucher's report starts from: the supplier's account for purchases.
QString SeleccionInicial(const QString& TC, const QString& Cuenta);

struct ArchivosEnvio {
  QString preliminar;  // the preview rendering (HTML)
  QString base;        // work folder and the account's file name; the attachment adds "1.<fmt>"
  QString adjunto;     // set by the renderings; empty for a cash closure
};

// Cuenta: the account text (the voucher id when the caller gave none). Nothing is written to
// files when PorPantalla. Answers the failure that keeps the mail from going, empty when none.
QString ImprimeEnvio(const QString& TC, const QString& IdComprobante, const QString& Cuenta,
                     bool PorPantalla, ArchivosEnvio& a);

}  // namespace mail
