#pragma once
// Which master tables travel to the group's databases, and the key columns that find one
// row again in any of them.

#include <QString>
#include <QStringList>

namespace exchange {

// The marker "@ADMIN_" removed, in any letter case.
QString SinMarcaAdmin(const QString& tabla);

// True when a change of tabla goes to the group server (settings GRP_* of DATOS).
bool EsTablaReplicable(const QString& tabla);

// The key columns of tabla in the order callers give the values; at most eight, none when
// no rule names the table.
QStringList ObtieneCamposClave(const QString& tabla);

// Table groups of the points of sale and the exclusion flag that leaves a point out.
enum class GrupoTpv { Articulos, Precios, Cuentas, Tablas, Configuracion, Ninguno };
GrupoTpv GrupoDeTabla(const QString& tabla);

}  // namespace exchange
