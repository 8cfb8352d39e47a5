#pragma once
// The brand quick entry: an article found by its brand and the supplier's code on the box,
// added as a new line through the same validation as a typed one.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

#include <QList>
#include <QPair>
#include <QString>

// Brands whose description holds texto (wildcards in it are plain characters), as (code,
// description) in description order; nothing for fewer than two characters.
QList<QPair<QString, QString>> BuscaMarcas(const QString& texto);

// The article of the brand (its description) and the supplier code; empty when none.
QString ValidaMarca_CodArtProv(const QString& marca, const QString& codigoProveedor,
                               QString* descripcion = nullptr);

// Brand, supplier code and description of an article, for the panel.
bool MostrarMarcaCodArtProv(const QString& IdArticulo, QString& marca, QString& codigoProveedor,
                            QString& descripcion);

// Adds the article with the quantity as the grid's last line (a new row when the last one
// holds an article). False when article or quantity is refused; either refusal leaves
// no line.
bool AgregaCodigoMarca(stock::Grilla& grilla, ValidacionCampos& validacion,
                       const QString& IdArticulo, const QString& cantidad);
