#pragma once
// A user's search text as a LIKE pattern: the wildcards the user typed by accident ("%",
// "_", "[") are escaped, and only the lookup's own wildcards remain.

#include <QString>

namespace consultas {

// "[" "%" and "_" written as "[[]", "[%]" and "[_]", so they match themselves.
QString EscapaComodines(const QString& texto);
// A pattern that finds the words of texto in that order anywhere (blanks match anything).
QString PatronContiene(const QString& texto);
// A pattern for values that begin with texto ("*" in it matches anything).
QString PatronComienza(const QString& texto);
// A pattern for values that begin with texto, taken whole.
QString PatronComienzaLiteral(const QString& texto);
// A pattern for values that hold texto anywhere, taken whole.
QString PatronContieneLiteral(const QString& texto);
// The pattern as an SQL string literal (apostrophes doubled).
QString LiteralLike(const QString& patron);

}  // namespace consultas
