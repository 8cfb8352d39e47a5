#pragma once
// What a voucher's print reads besides its report: the printer settings of its type, how it
// was paid, the mail recipients of its account, and its ledger entries on the screen.

#include "platform/vb/Currency.h"

#include <QString>

namespace impresion {

// TA_CONFIG_IMP_CPTE: this workstation's row, else the row of every workstation. Usuario blank
// becomes this workstation's key. Without a row: no printer, 0 copies, the rest unchanged.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora,
                                 int& CantCopias, int& CantLineas, QString& DestinoDefault,
                                 QString& Usuario);

struct MediosDePago {
  vb::Currency ImporteEfectivo, ImporteTarjeta, ImporteCheque, ImporteOtros;
  QString TextoEfectivo, TextoTarjeta, TextoCheque, TextoOtros;
};
// The receipts applied to the voucher (CBFP for FP, else CBCT), their ledger lines by means.
MediosDePago ObtieneMediosDePago(const QString& TC, const QString& IdComprobante);

// The account's contacts that take mail of the type, joined by ";"; else its own address.
QString ObtieneMailsCuenta(const QString& TC, const QString& Cuenta);

// One preview per ledger entry of the voucher. An empty date previews every entry.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante,
                                const QString& Fecha, bool ConCentroDeCosto);

}  // namespace impresion
