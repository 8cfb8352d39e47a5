#pragma once
// The article cells that the bulk sources write from the article master row: unit, taxes
// and the flags that tell what the line asks for.

#include "platform/ado/Recordset.h"
#include "stock/GrillaStock.h"

#include <QString>

#include <utility>
#include <vector>

// "-1" for a true field, "0" for false, null or empty.
QString BanderaArticulo(const ado::RecordsetPtr& articulo, const char* campo);

// Cells of one line: (column, text) in the order they are written.
using CeldasArticulo = std::vector<std::pair<int, QString>>;

// Columns 5 (stock unit, else base unit), 43, 19, 22, 23 ("-1" with automatic lots), 49, 64
// and 71 of the row.
void EscribeDatosArticulo(stock::Grilla& grilla, long fila, const ado::RecordsetPtr& articulo);
// The same cells as values, for a pass that writes one article's cells on many lines.
CeldasArticulo DatosArticuloCeldas(const ado::RecordsetPtr& articulo);
void EscribeCeldas(stock::Grilla& grilla, long fila, const CeldasArticulo& celdas);
