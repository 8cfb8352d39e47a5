#pragma once
// The article master read by one code column (the article code, the main, carton and four
// further barcodes), and the rows of a stretch of lines read ahead for those reads.

#include "platform/ado/Recordset.h"

#include <QString>
#include <QStringList>

#include <span>

// A code column; unidad: the barcode's own unit, read as IDUNIDAD. It comes first: a field
// asked for by name is the first column of that name, and the article's own IDUNIDAD would
// hide it.
struct ColumnaArticulo {
  const char* nombre;
  const char* unidad;
};

// In the order of the search with reader mode off.
std::span<const ColumnaArticulo> ColumnasArticulo();

// The read of the article whose column holds the code (its stored form or as typed).
QString ConsultaArticulo(const ColumnaArticulo& c, const QString& codigo);

// The recordset that read would open, when the code was read ahead for the column and still
// stands; nullptr otherwise.
ado::RecordsetPtr ArticuloAnticipado(const ColumnaArticulo& c, const QString& codigo);

// Reads the codes ahead by article code and, for the codes that no article has, by each
// barcode in turn; answers the IDARTICULO of the articles found.
QStringList LeeArticulosAnticipados(const QStringList& codigos);
void OlvidaArticulosAnticipados();
