#pragma once
// The letter of a voucher, the branch, number and letter a new voucher takes, and whether a
// voucher already has a ledger entry.

#include <QDateTime>
#include <QString>

// "A", "B" or "C" from the VAT conditions of the company and of the customer; the rule for
// condition 5 changes on 1 July 2021 by the server's clock (ahora, when given).
QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente);
QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente,
                                const QDateTime& ahora);

// Proposes the number: the book's next number, moved past the numbers stored for the type's
// family and past the numbers already in the register of used numbers. Nothing is reserved
// or written: the save's register row decides between two stations.
void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNro, bool VerificaExistente, const QString& NoUsado,
                             const QString& UnidadNegocio, bool SinAlias);

// True when the voucher has a ledger line; Asiento gets "MM - NNNNNN" of its first line.
bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                              const QString& Letra, QString& Asiento, const QString& Cuenta,
                              bool SinBloqueo);

// The first number at or above Numero that the register of used numbers does not hold for
// the type, branch and letter.
qint64 PrimerNumeroLibre(const QString& TC, const QString& Sucursal, qint64 Numero,
                         const QString& Letra);
