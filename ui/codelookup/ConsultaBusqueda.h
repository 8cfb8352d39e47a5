#pragma once
// The query of one type-ahead search: its text with "?" markers and the values bound to them.
// The typed text is never written into the statement: it is a bound pattern in which the
// user's own %, _ and [ match only themselves.

#include <QString>
#include <QStringList>

#include "ui/codelookup/DefinicionBusqueda.h"

// At most this many rows per search: one runs on every change of the box.
inline constexpr int kFilasBusqueda = 100;

// The typed text as a LIKE pattern: its wildcards escaped, every blank matching anything
// between the words, and anything before and after.
QString PatronBusqueda(const QString& buscar);

struct ConsultaBusqueda {
  QString sql;
  QStringList valores;  // in the order of the markers
};

// idLista not blank: the articles priced in that list (its code in the stored width 4).
ConsultaBusqueda ArmaConsultaBusqueda(const DefinicionBusqueda& d, const QString& buscar,
                                      const QString& idLista);
