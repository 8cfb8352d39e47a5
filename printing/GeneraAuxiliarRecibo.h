#pragma once
// The print data of one receipt (CB, CBCT, CBFP) or payment order (PG, PGFP, OPG; also the
// retention vouchers IBR, IVA and GAN): the workstation's rows of AUX_MV_CPTE, with the applied
// vouchers beside the means of payment of the voucher's ledger entry, the other vouchers
// applied with it, filler rows and copies, and twelve report formulas with its totals.
//
// The automatic e-mail calls it before it renders the report:
//
//   QStringList formulas{QString()};
//   const ResultadoImpresion r = GeneraAuxiliarRecibo_PagoCobranza(
//       tc, id.left(4), id.mid(4, 8), id.mid(12, 1), cuenta, formulas,
//       gUtiles().ConvierteEntero(Cfg("CobranzasCopiasPorPagina")),
//       gUtiles().ConvierteEntero(Cfg("CobranzasItems")));
//   if (r.correcto) ImprimirComprobante(tc, id, "0", ..., formulas, ...);
//
// Cuenta is empty for receipts and the voucher's account for the others. Formulas keeps entry 0
// and gets the twelve formulas at 1 to 12 ("Prm_ImporteCpte = '...'" ... "TOTAL =  '...'" or
// "Anticipo =  '...'"). A run that could not write everything (also a statement the server
// refused, which shows no box) is not correct: its rows are taken back, Formulas is left as it
// was, and the failures are in the result and in KVERR.LOG.

#include "printing/GeneraAuxiliarComprobantes.h"

#include <QString>
#include <QStringList>

namespace impresion {

// Puesto: the workstation key of the rows; empty takes the session's gMaquinaUsuario.
ResultadoImpresion GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                                     const QString& Numero, const QString& Letra,
                                                     const QString& Cuenta, QStringList& Formulas,
                                                     qint32 CopiasPorPagina, qint32 Items,
                                                     const QString& Puesto = QString());

}  // namespace impresion
