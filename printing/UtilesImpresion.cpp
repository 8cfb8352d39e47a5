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
bool Positiva(QStringView texto) {
  bool digitos = !texto.isEmpty() && texto.size() <= 15, cero = true;
  for (qsizetype i = 0; digitos && i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    digitos = c >= u'0' && c <= u'9';
    cero = cero && c == u'0';
  }
  if (digitos) return !cero;
  return gUtiles().ConvierteMoneda(texto.toString()).scaled() > 0;
}

// The items of a "|" list one at a time, trimmed, the closing empty one too, without making
// a list of them: every line of a voucher reads its lots and quantities.
class ItemsLista {
 public:
  explicit ItemsLista(QStringView lista) : resto_(lista.trimmed()) {
    if (resto_.startsWith(u'|')) resto_ = resto_.mid(1);
    uno_ = !resto_.contains(u'|');
  }
  bool siguiente(QStringView& item) {
    if (fin_) return false;
    if (uno_ && !resto_.isEmpty()) {
      item = std::exchange(resto_, QStringView());
      return true;
    }
    if (uno_ || cerrada_) {
      item = QStringView();
      fin_ = true;
      return true;
    }
    const qsizetype barra = resto_.indexOf(u'|');
    item = (barra < 0 ? resto_ : resto_.left(barra)).trimmed();
    resto_ = barra < 0 ? QStringView() : resto_.mid(barra + 1);
    cerrada_ = resto_.trimmed().isEmpty();
    return true;
  }

 private:
  QStringView resto_;
  bool uno_ = false;      // no "|" after the first: the text is the only item
  bool cerrada_ = false;  // only the closing empty item is left
  bool fin_ = false;
};

}  // namespace

QString ArmaTextoLotes(QString& Lotes, const QString& Cantidades) {
  Lotes.remove(QChar(0xFF));
  ItemsLista lotes(Lotes), cantidades(Cantidades);
  QString texto;
  texto.reserve(Lotes.size() + 1);  // every lot and its blank fit: the list has a bar for each
  QStringView lote, cantidad;
  while (lotes.siguiente(lote) && cantidades.siguiente(cantidad))
    if (Positiva(cantidad)) texto.append(lote).append(QLatin1Char(' '));
  return texto;
}

void DescomponeLista(const QString& Lista, QStringList& Partes) {
  Partes.clear();
  ItemsLista items(Lista);
  for (QStringView item; items.siguiente(item);) Partes << item.toString();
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
