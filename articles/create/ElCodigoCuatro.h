#pragma once
// The probes of SiguienteCodigoCuatro, on values so that the ranges are tested alone.

#include "data/Dll_Utiles.h"

#include <QVariant>

namespace alta {
// A number of plain digits; false when the text holds anything else.
bool Numero(const QString& texto, qint64& n);
}  // namespace alta

template <class Maximo>
QString SiguienteCodigoCuatro(Maximo&& maximo) {
  QString candidato;
  const QVariant blanco = maximo(QChar(' '));
  qint64 n = 0;
  if (!blanco.isNull() && alta::Numero(blanco.toString().trimmed(), n) &&
      QString::number(n + 1).size() <= 3)
    candidato = QLatin1Char(' ') + QString::number(n + 1);
  for (char d = '1'; candidato.isEmpty() && d <= '9'; ++d) {
    const QVariant m = maximo(QChar(d));
    QString c;
    if (m.isNull())
      c = QLatin1Char(d) + QStringLiteral("000");
    else if (alta::Numero(m.toString().trimmed(), n))
      c = QString::number(n + 1);
    // one that ran into the next thousand belongs to the next digit
    if (c.size() == 4 && c.startsWith(QLatin1Char(d))) candidato = c;
  }
  for (const QString& letras :
       {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("abcdefghijklmnopqrstuvwxyz")})
    for (const QChar l : letras) {
      if (!candidato.isEmpty()) break;
      const QVariant m = maximo(l);
      QString c;
      if (m.isNull())
        c = QString(l) + QLatin1Char('1');
      else if (alta::Numero(m.toString().trimmed().mid(1), n))
        c = QString(l) + QString::number(n + 1);
      if (!c.isEmpty() && c.size() <= 4) candidato = c;
    }
  if (candidato.isEmpty()) return QString();
  return candidato.left(1) + candidato.mid(1).rightJustified(3, QLatin1Char('0'));
}
