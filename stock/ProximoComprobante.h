#pragma once
// The next free voucher key of a type for a branch and letter.

#include <QString>

// Branch + 8-digit number + letter. The numbering service's number when no stock row uses
// it, else the highest stored number plus one. An error when the book is exhausted.
QString ObtieneProximoIdComprobante(const QString& TC, const QString& Sucursal,
                                    const QString& Letra);
