#pragma once
// The stock balances of a stretch of imported lines at the header's warehouse, read at once
// (the articles with stock rows there, then their balances), and answered per line as
// ControlStock answers them.

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

// While a pass (ado::ReadMemory) lives and writes nothing: the balances of these articles
// (IDARTICULO as found) in every unit at the warehouse. Replaces what was read before.
void AnticipaSaldos(const QString& deposito, const QStringList& articulos);

// ControlStock, from what was read ahead when it holds the balance asked for.
void SaldoLinea(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                vb::Currency& Stock);
