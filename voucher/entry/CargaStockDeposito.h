#pragma once
// The button "&Cargar" of transfer mode: the voucher's lines become the whole positive
// stock of the header's warehouse, one line per article held in its base unit.

#include "stock/GrillaStock.h"

#include <QString>

#include <functional>

// Writes the lines (without field validation; the check before saving still applies) and
// ends them with one empty row. Answers the number of lines written.
long CargaStockDeposito(stock::Grilla& grilla, const QString& deposito, bool esTransferencia);

// The command: asks, lays the grid out anew (inicializaGrids), loads, and tells when done.
// False when the operator said No.
bool CmdCargar(stock::Grilla& grilla, const QString& deposito, bool esTransferencia,
               const std::function<void()>& inicializaGrids);
