#pragma once
// Ledger-entry numbering: the registration type (subdiary) of a voucher type and the next
// free entry number of a month, period and registration type.

#include <QString>
#include <QVariant>

#include <optional>

// The subdiary of the voucher type, or four blanks when it has none; empty after an error
// the operator left.
QString ObtieneTipoRegCont(const QString& TC);

// Free in MV_ASIENTOS and MV_ASIENTOSCCOSTO; at least 1, and 0 only when the operator left
// after an error. An empty type counts the entries without type and those of "ÿRS".
qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo,
                              const std::optional<QString>& TipoReg);
