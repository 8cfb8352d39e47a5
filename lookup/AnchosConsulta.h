#pragma once
// The column widths of the list lookup in CONSULTASLEN.QDX: one line a table,
// "table","w1|w2|...|" ending in CR LF, widths in twips. A rewrite goes through
// CONSULTASLEN.AUX and keeps the other tables' lines in their order.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace consultas {

using LineaAnchos = std::pair<QString, QString>;  // table, widths text

QString RutaAnchos(const QString& carpeta);
QString RutaAnchosAux(const QString& carpeta);

// The lines of the file; none when it is missing. A line that is not two quoted values is
// read as well as it goes (its missing value empty).
QList<LineaAnchos> LeeLineasAnchos(const QString& ruta);
// The widths text of the last line of tabla (any case, untrimmed); none without one.
std::optional<QString> AnchosDeTabla(const QString& carpeta, const QString& tabla);
// The widths of a widths text, up to the first one missing. Either decimal separator is
// read, so a file written under any regional setting reads back the same.
QList<double> AnchosDeTexto(const QString& anchos);
// Widths as the file keeps them: whole twips, each closed by "|".
QString TextoDeAnchos(const QList<long>& anchos);
// Replaces the line of tabla (or adds it) last; other lines keep their order.
void ReescribeAnchos(const QString& carpeta, const QString& tabla, const QString& anchos);

}  // namespace consultas
