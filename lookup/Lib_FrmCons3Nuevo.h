#pragma once
#include <QString>

// The New button of the list lookup: starts the suite's maintenance program of the table.
// The menu keys of the programs are settings of the installation (group DATOS):
// "MenuTablasReferencia", "MenuClientesProveedores", "MenuTecnicos", "MenuVendedores" and
// "MenuArticulos".
void AbreMantenimiento(const QString& tabla);
