#pragma once
// The layouts of text files of voucher lines, and the reference quantities of a line.

#include "stock/GrillaStock.h"

#include <QString>

// Formato receives the layout (setting ImportaMov; the default for an empty or unknown
// one), Campos its field code and Separador its separator.
void ObtieneFormatoImportacion(QString& Formato, QString& Campos, QString& Separador);
// Volume, packages and weight of the grid row (columns 65, 66, 67) in the reference units.
void CalculaCantidadesReferencia(stock::Grilla& grilla, long fila);
