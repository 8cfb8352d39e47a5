#pragma once
// Balances of an article read from the balance views, which skip annulled rows.

#include "platform/vb/Currency.h"

#include <QString>

// The balance of the article in the unit, in one warehouse or (blank) in all of them. Stock is
// left as it was when the article is blank. Raises stock::ErrorInformado after the operator
// declined to retry a failed read.
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                  vb::Currency& Stock);
// Packages of the article in the warehouse, from the live movement rows.
qint32 ObtieneCantidadBultos(const QString& IdArticulo, const QString& IdDeposito);
