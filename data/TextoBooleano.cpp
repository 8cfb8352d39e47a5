#include "data/TextoBooleano.h"

#include <QStringList>

bool ValorBooleano(QString& texto, bool todoVerdadero) {
  if (texto.isEmpty()) texto = QStringLiteral("0");
  static const QStringList verdaderos = {"TRUE", "VERDADERO", "-1", "1", "SI", "S"};
  static const QStringList falsos = {"FALSE", "FALSO", "0", "NO", "N"};
  const QString t = texto.toUpper();
  if (todoVerdadero) return !falsos.contains(t);
  return verdaderos.contains(t);
}

bool ValorBooleano(const QString& texto, bool todoVerdadero) {
  QString copia = texto;
  return ValorBooleano(copia, todoVerdadero);
}
