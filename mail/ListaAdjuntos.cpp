#include "mail/ListaAdjuntos.h"

namespace mail {

namespace {

constexpr QChar kSeparador = u';';
constexpr QChar kComilla = u'"';

QString Cita(const QString& ruta) {
  if (!ruta.contains(kSeparador) && !ruta.contains(kComilla)) return ruta;
  return kComilla + QString(ruta).replace(kComilla, QStringLiteral("\"\"")) + kComilla;
}

// A quoted piece from i (on its opening quote) to its closing quote; false when it has none.
bool LeeCitado(const QString& t, qsizetype& i, QString& pieza) {
  QString r;
  for (qsizetype j = i + 1; j < t.size(); ++j) {
    if (t[j] != kComilla) {
      r += t[j];
    } else if (j + 1 < t.size() && t[j + 1] == kComilla) {
      r += kComilla, ++j;
    } else {
      i = j + 1;
      pieza = r;
      return true;
    }
  }
  return false;
}

}  // namespace

QString UneAdjuntos(const QStringList& rutas) {
  QString texto;
  for (const QString& r : rutas) texto = AgregaAdjunto(texto, r);
  return texto;
}

QString AgregaAdjunto(const QString& texto, const QString& ruta) {
  return texto.isEmpty() ? Cita(ruta) : texto + kSeparador + Cita(ruta);
}

QStringList SeparaAdjuntos(const QString& texto) {
  QStringList piezas;
  if (texto.isEmpty()) return piezas;
  qsizetype i = 0;
  while (true) {
    qsizetype inicio = i;
    while (inicio < texto.size() && texto[inicio].isSpace()) ++inicio;
    QString pieza;
    qsizetype fin = inicio;
    if (inicio < texto.size() && texto[inicio] == kComilla && LeeCitado(texto, fin, pieza)) {
      // What follows the closing quote up to the separator stays with the piece.
      const qsizetype sep = texto.indexOf(kSeparador, fin);
      const QString resto = texto.mid(fin, sep < 0 ? -1 : sep - fin).trimmed();
      piezas << pieza + resto;
      i = sep;
    } else {
      // Unquoted, or a quote that never closes: the text up to the separator, as typed.
      const qsizetype sep = texto.indexOf(kSeparador, inicio);
      piezas << texto.mid(inicio, sep < 0 ? -1 : sep - inicio).trimmed();
      i = sep;
    }
    if (i < 0) break;
    ++i;
  }
  return piezas;
}

}  // namespace mail
