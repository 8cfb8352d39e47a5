#include "printing/UtilesImpresion.h"

#include "data/Dll_Utiles.h"

namespace impresion {

bool TieneApostrofe(const QString& Texto) { return Texto.contains(QLatin1Char('\'')); }

QString Marcas(qsizetype n) {
  QString m;
  m.reserve(2 * n);
  for (qsizetype i = 0; i < n; ++i) m += QLatin1String(i ? ",?" : "?");
  return m;
}

namespace {

// ConvierteMoneda(texto) > 0, without reading the text as a number when it is plain digits.
bool Positiva(const QString& texto) {
  bool digitos = !texto.isEmpty() && texto.size() <= 15, cero = true;
  for (qsizetype i = 0; digitos && i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    digitos = c >= u'0' && c <= u'9';
    cero = cero && c == u'0';
  }
  if (digitos) return !cero;
  return gUtiles().ConvierteMoneda(texto).scaled() > 0;
}

}  // namespace

QString ArmaTextoLotes(QString& Lotes, const QString& Cantidades) {
  Lotes.remove(QChar(0xFF));
  QStringList cantidades;
  QStringList lotes;
  DescomponeLista(Cantidades, cantidades);
  DescomponeLista(Lotes, lotes);
  QString texto;
  for (qsizetype i = 0; i < lotes.size(); ++i) {
    if (i < cantidades.size() && Positiva(cantidades[i])) texto += lotes[i] + QLatin1Char(' ');
  }
  return texto;
}

void DescomponeLista(const QString& Lista, QStringList& Partes) {
  Partes = QStringList{QString()};
  QStringView resto = QStringView(Lista).trimmed();
  if (resto.startsWith(u'|')) resto = resto.mid(1);
  if (!resto.contains(u'|')) {
    if (!resto.isEmpty()) Partes.last() = resto.toString(), Partes << QString();
    return;
  }
  for (;;) {
    const qsizetype barra = resto.indexOf(u'|');
    const QStringView item = barra < 0 ? resto : resto.left(barra);
    resto = barra < 0 ? QStringView() : resto.mid(barra + 1);
    Partes.last() = item.trimmed().toString();
    Partes << QString();
    if (resto.trimmed().isEmpty()) return;
  }
}

QString QuitaAcentos(QString& Texto) {
  static const char* const kEscapes[][2] = {
      {"\\e1", "a"}, {"\\e9", "e"}, {"\\ed", "i"}, {"\\f3", "o"}, {"\\fa", "u"}};
  for (const auto& e : kEscapes)
    Texto.replace(QLatin1String(e[0]), QLatin1String(e[1]), Qt::CaseInsensitive);
  return Texto;
}

bool EsTextoRtf(const QString& texto) {
  const QString t = texto.trimmed();
  return t.contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive) ||
         t.contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

}  // namespace impresion
