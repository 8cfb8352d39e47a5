#pragma once
// The ticket printers of the workstations: Comanderas.cfg in the program folder, records of
// 910 bytes in Windows-1252, prepared outside the program and only read here.

#include <QByteArray>
#include <QString>

namespace impresion {

struct ConfigComandera {
  QString Puesto;  // "computer|user"
  QString Impresora;
  QString Puerto;  // as stored, five characters with their fill
  QString ImprimeEncabezado, Encabezado, ImprimeDomicilio, Domicilio, ImprimeComprobante,
      ImprimeCliente, ImprimePie, Pie, ImprimeDetalle;
};

constexpr int kLargoRegistroComandera = 910;

// The record found by the last successful LeeComandera (the program's one instance).
ConfigComandera& gConfigComandera();

// Finds this workstation's first record that names a printer (or the printer asked for,
// ignoring case, the argument not trimmed). Sets Encontrada to true only; never to false.
void LeeComandera(bool& Encontrada, const QString& Impresora);
QString RutaComanderas();

// A switch is on when it holds "S" or "s".
bool SwitchEncendido(const QString& valor);

// One record's 910 bytes and back; texts are cut to their fields and padded with blanks.
QByteArray RegistroComandera(const ConfigComandera& c);
ConfigComandera LeeRegistroComandera(const QByteArray& registro);

}  // namespace impresion
