#pragma once
// The origin voucher copied from the remote point-of-sale server, and the remote settings
// (group VPS of the statistics database) refreshed from the suite's central server.

#include "voucher/entry/CargaOrigen.h"

#include <QString>

namespace exchange {

// Installation keys: the account number the central server knows this installation by, the
// central network's own FTP address, and the login of the remote point-of-sale server.
extern const char* const kCuentaInstalacion;
extern const char* const kServidorFtpLocal;
extern const char* const kUsuarioTpvRemoto;
extern const char* const kClaveTpvRemoto;

// Writes the FTP account and the remote point of sale's data; a failed call keeps the
// values stored.
void ActualizaConfiguracionRemota();

// Copies header and lines of one voucher issued under this installation's customer account,
// in one transaction of the local database. True when both were written.
bool DescargaComprobanteRemoto(const QString& TC, const QString& IdComprobante);

// The voucher window's DescargaRemota over the functions above.
DescargaRemota& DescargaRemotaOrvoCloud();

}  // namespace exchange
