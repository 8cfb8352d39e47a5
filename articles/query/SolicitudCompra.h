#pragma once
// A purchase request from the selection: a header in SOLICITUDCPRA and one row per line with a
// positive quantity in SOLICITUDCPRADET, numbered per branch (branch, 8 digits, "X").

#include "platform/grid/FlexGrid.h"

#include <QString>

#include <functional>

namespace consulta {

// The next request number in its three parts: the default branch of the voucher book of
// "FC", else "RM", else "CC" ("0001" when none has one), the branch's highest sequence plus 1,
// and the letter "X".
void AsignaNroComprobanteSC(QString& Sucursal, QString& Numero, QString& Letra);

// Creates the request, header and lines in one transaction, and tells the user its number.
// Returns the 13-character number; empty when nothing was created (the user was told why).
QString GeneraSolicitudCompra(const grid::FlexGrid& seleccion, const QString& comentario);

// Tests: runs with the number taken for a request, before its batch goes out.
void InstalaAntesDeGrabarSolicitud(std::function<void(const QString& numero)> antes);

}  // namespace consulta
