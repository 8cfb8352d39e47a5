#pragma once
// The automatic mail of a saved voucher: the active trigger of its type, the print data,
// the report in a work folder made for this send, and the mail form filled from the
// trigger, sent at once or shown. Whatever happens here, the voucher stays saved.

#include <QString>

namespace mail {

// True when the type is one of the voucher types the trigger text names ("IR, RM" or
// "'IR','RM'" fire "RM"; "RMC" does not).
bool ActivadorIncluye(const QString& codigoActivador, const QString& TC);

// The work folder of one send under the temporary folder, created:
// E-MAILS/ENVIOS/<date>/<time>/. Empty when it could not be made.
QString CreaCarpetaEnvio();

// The attachment's format text (the setting eMail_formatoadjunto, "PDF" when empty) and its
// print engine code.
QString FormatoAdjunto();
int CodigoFormato(const QString& formato);

void VerificaeMail(QString& Cuenta, const QString& TC, const QString& IdComprobante,
                   bool& PorPantalla, bool& ForzarEnvio);

}  // namespace mail
