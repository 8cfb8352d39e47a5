#pragma once
// The quick creation's statements on the session connection, their values bound to "?"
// markers: a description or a code typed by the user never changes what a statement does,
// and the text "NULL" stays a text. A failed statement raises FalloSentencia.

#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariantList>

struct FalloSentencia {
  long nativo = 0;
  QString descripcion;
  QString sql;
};

namespace alta {

ado::RecordsetPtr Consulta(const QString& sql, const QVariantList& valores = {});
void Ejecuta(const QString& sql, const QVariantList& valores = {});
// The first column of the first row; a null QVariant when there is no row.
QVariant Valor(const QString& sql, const QVariantList& valores = {});

}  // namespace alta
