#pragma once
// The button "&Cargar" of transfer mode: the voucher's lines become the whole positive
// stock of the header's warehouse, one line per article held in its base unit.

#include "stock/GrillaStock.h"

#include <QString>

#include <functional>

struct CargaStock {
  long saldos = 0;  // balance rows read
  long lineas = 0;  // lines written
};

// Writes the lines (without field validation; the check before saving still applies) and
// ends them with one empty row.
CargaStock CargaStockDeposito(stock::Grilla& grilla, const QString& deposito, bool esTransferencia);

// The command: asks, lays the grid out anew (inicializaGrids), loads, and tells when done
// (a warehouse without stock gives no line and no message).
// False when the operator said No.
bool CmdCargar(stock::Grilla& grilla, const QString& deposito, bool esTransferencia,
               const std::function<void()>& inicializaGrids);
