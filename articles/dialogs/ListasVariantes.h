#pragma once
// The texts in which sizes, colours and sexes are configured and in which the variants of a
// line travel: "S,M,L" for the enabled sizes, "|M-ROJO-H|L-AZUL-M|" for a line's variants and
// "|2|1|" for their quantities.

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

// Splits texto at separador into arreglo (the parts in order and one empty element more).
// The text is consumed: it is empty afterwards.
void DivideCadena(QString& texto, const QString& separador, QStringList& arreglo);

// Splits a variant list into its sizes, colours and sexes, each array ending with one empty
// element. A malformed variant is reported in the error box: retry reads it again, ignore
// skips it, abort leaves the arrays with the variants read so far.
void ExtraeTalles_colores_sexo(const QString& lista, const QString& separador, QStringList& talles,
                               QStringList& colores, QStringList& sexos);

// Quantities of the lists and of the dialogs' cells: the leading number of the text in the
// regional form (sign, digits, the regional decimal separator); the empty text reads as 0.
vb::Currency LeeCantidad(const QString& texto);
// A quantity as text in the regional form, without grouping or trailing zeros.
QString TextoCantidad(vb::Currency cantidad);
QString TextoCantidad(double cantidad);
