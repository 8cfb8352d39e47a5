/*
 * Builds LIKE patterns by escaping the user's text first and adding the lookup's own "%"
 * afterwards; in the reverse order the added wildcards would be escaped too.
 */
#include "lookup/TextoLike.h"

#include "data/DB_Dll.h"

namespace consultas {

QString EscapaComodines(const QString& texto) {
  QString r;
  r.reserve(texto.size() + 8);
  for (const QChar c : texto) {
    if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('_'))
      r += QLatin1Char('[') + QString(c) + QLatin1Char(']');
    else
      r += c;
  }
  return r;
}

// "50% lana" becomes "%50[%]%lana%": the typed percent sign matches itself and the blank matches
// anything.
QString PatronContiene(const QString& texto) {
  return QLatin1Char('%') + EscapaComodines(texto).replace(QLatin1Char(' '), QLatin1Char('%')) +
         QLatin1Char('%');
}

// EscapaComodines leaves "*" alone, so it can be turned into a wildcard here: "AB*9" becomes
// "AB%9%".
QString PatronComienza(const QString& texto) {
  return EscapaComodines(texto).replace(QLatin1Char('*'), QLatin1Char('%')) + QLatin1Char('%');
}

QString PatronComienzaLiteral(const QString& texto) {
  return EscapaComodines(texto) + QLatin1Char('%');
}

QString PatronContieneLiteral(const QString& texto) {
  return QLatin1Char('%') + EscapaComodines(texto) + QLatin1Char('%');
}

QString LiteralLike(const QString& patron) { return gDB().SQLValue(patron, QStringLiteral("'")); }

}  // namespace consultas
