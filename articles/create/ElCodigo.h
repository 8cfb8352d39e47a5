#pragma once
// The code of a category, brand, unit, family, colour, size or sex given by its description:
// the row that has the description, or the next free code of the kind with its row added.

#include <QString>

// kind: "v_ta_rubros", "v_ta_tipoarticulo", "v_ta_unidad", "v_ta_familias", "Color",
// "Talle" or "Sexo" (any case). descripcion is kept as typed (families: it ends holding the
// last level, trimmed). Empty when the kind is none of these, the
// description is blank, no code is free, or the row could not be added (told to the user).
QString ElCodigo(const QString& kind, QString& descripcion);
// The same inside a save: a row the database refuses raises FalloSentencia, so that the save
// rolls back instead of going on without the code.
QString ElCodigoEnLaGrabacion(const QString& kind, QString& descripcion);

// The next four-character code of a category, brand or unit table: blank-led codes when the
// table has some, then 1000-9999 by thousands, then A001-Z999 and a001-z999. Empty when
// every range is full. maximo(c) answers the highest code that begins with c (null for none).
template <class Maximo>
QString SiguienteCodigoCuatro(Maximo&& maximo);

// The next family code of width w under parent (empty: a family without a parent); empty
// when the parent has no free child number left. maximo: the highest code of that width under
// that parent (null for none).
QString SiguienteCodigoFamilia(const QString& parent, int w, const QVariant& maximo);

QString CodigoSexo(const QString& descripcion);

#include "articles/create/ElCodigoCuatro.h"
