#pragma once
// The order ticket of a saved voucher, as ESC/POS text on the workstation's serial ticket
// printer (Comanderas.cfg). A kitchen or bar ticket shows no prices, no total, no footer.

#include "platform/vb/Currency.h"

#include <QDateTime>
#include <QString>

namespace impresion {

// True when the whole ticket was sent; false when no printer is configured, the port failed
// or the operator left a failed step (the message was shown).
bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino,
                        bool SoloCocina, bool SoloBarra);
// The same at a given moment (the date and time line).
bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino,
                        bool SoloCocina, bool SoloBarra, const QDateTime& momento);

// Texto cut or padded to Ancho - 9, "$ ", Importe as "###0.00" right-justified in 7.
QString FormateaLineaComanda(const QString& Texto, vb::Currency Importe, double Ancho);

// The printer name in a destination: every "Comandera :" removed, ignoring case, trimmed.
QString ImpresoraDeDestino(const QString& Destino);

}  // namespace impresion
