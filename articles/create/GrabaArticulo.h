#pragma once
// Saving the quick creation form: over the article that its barcode (without one, the code of
// the article it shows) belongs to, or as a new article with the next free code. The reference
// rows, the article, its price row, its unit equivalences and its barcodes are written in one
// transaction; then the picture and the replication. Every failure is told to the user, and
// leaves the database and d as they were.

#include "articles/create/DatosArticulo.h"

#include <functional>

// d receives the codes the save gave (category, brand, unit, article, weight barcode) only
// when it succeeded. progreso hears the code search. An article the form stands for already
// is saved over by ActualizarDatos.
ResultadoGrabacion AltaArticulos(DatosArticulo& d, const AjustesAlta& a,
                                 const std::function<void(const QString&)>& progreso = {});

// The form saved over the article whose code, as stored, is existente (refused without the
// right to change articles).
ResultadoGrabacion ActualizarDatos(DatosArticulo& d, const AjustesAlta& a,
                                   const QString& existente);

// A price class of the settings ("1" when blank); empty when it is not 1 to 8.
QString ClasePrecioConfigurada(const QString& clave);

// Called after the code was chosen and before the article row is written (tests put a second
// workstation there).
extern std::function<void()> gAntesDeInsertarArticulo;
