#pragma once
// The next free article code: the highest numeric code stored right-aligned, plus one, kept at
// its zero-filled width; a code taken in another alignment sends the search to the lowest gap,
// and a code that any article answers to (code, supplier code, barcode) is refused.

#include <QString>

#include <functional>

// The candidate right-aligned in 25 characters; empty when it is refused (an article answers
// to it as a barcode or supplier code, or no free code was found; then
// *tomado holds the last candidate tried, as stored). progreso hears each candidate tried.
QString SiguienteCodigoArticulo(const std::function<void(const QString&)>& progreso = {},
                                QString* tomado = nullptr);

// The lowest gap after the first numbered blank-led code, as plain digits; codigo unchanged
// when there is no numeric code at all.
void BuscaPrimerCodigoLibre(QString& codigo);
