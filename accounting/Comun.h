#pragma once
// What every procedure of the numbering and ledger module shares: voucher codes in their
// stored form, SQL literals, read-only queries on gDB and the standard error answer.

#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace contab {

// A voucher type in the form it is stored and compared in (the fixed-width form of 4).
QString CodigoTC(const QString& tc);
// Whether tc is one of tipos, both taken in their stored form, letter case ignored.
bool EsTipo(const QString& tc, const QStringList& tipos);

// An SQL string literal (apostrophes doubled; Null gives NULL).
QString Texto(const QVariant& valor);
// An SQL number literal with a point and at most four decimals.
QString Numero(const QVariant& valor);

// Branch of 4 and number of 8 digits with leading zeros.
QString Sucursal4(qint64 sucursal);
QString Numero8(qint64 numero);
// The leading number of a text (0 when it has none), as a whole number.
qint64 Entero(const QVariant& valor);

// A read-only forward-only query on gDB's connection. Failures are reported inside
// AbrirRecordset; the recordset then comes back closed and reads as without rows.
ado::RecordsetPtr Consulta(const QString& sql);
bool HayFila(const ado::RecordsetPtr& rs);
// A field of the current row as text; Null gives the empty text.
QString Valor(const ado::RecordsetPtr& rs, const QString& campo);
// Whether the recordset has a column of that name.
bool TieneCampo(const ado::RecordsetPtr& rs, const QString& campo);

// Runs steps 1..last of a procedure; a fault goes to gDB().TratamientoErrores under the
// routine's name, and the answer repeats the step, goes on or leaves (false).
bool PasosConErrores(const QString& rutina, int ultimo, const std::function<void(int&)>& paso);
bool PasoConErrores(const QString& rutina, const std::function<void()>& paso);

}  // namespace contab
