/*
 * Splits, counts, searches and builds the separator-delimited lists of lots and series. Readers
 * first pass the text through Cuerpo and then Items, so they agree on where an item starts and
 * ends. They differ on purpose-built edge cases: a text with no separator, and a last item with no
 * separator after it, are accepted by some functions and ignored by others. Nothing is kept
 * between calls; results are returned or written into the caller's arguments.
 */
#include "stock/ListaSeriesLotes.h"

#include "data/Dll_Utiles.h"

namespace lotes {

namespace {

const QChar kPipe = QLatin1Char('|');

// The text trimmed, without its leading separator.
QString Cuerpo(const QString& lista) {
  QString t = lista.trimmed();
  // Only one separator goes, so "||A|" still begins with an empty item and positions are kept.
  if (t.startsWith(kPipe)) t.remove(0, 1);
  return t;
}

// The items of the body in order; the scan stops once the rest is blank, and a final
// item that no separator follows is taken.
QStringList Items(const QString& cuerpo) {
  QStringList r;
  qsizetype desde = 0;
  // Blank items between others survive: "A||B|" gives A, an empty item and B, while blanks after
  // the last separator add nothing.
  while (desde < cuerpo.size() && !cuerpo.mid(desde).trimmed().isEmpty()) {
    const qsizetype p = cuerpo.indexOf(kPipe, desde);
    if (p < 0) {
      r << cuerpo.mid(desde);
      break;
    }
    r << cuerpo.mid(desde, p - desde);
    desde = p + 1;
  }
  return r;
}

}  // namespace

QStringList ItemsDeLista(const QString& lista) { return Items(Cuerpo(lista)); }

QString StrSerieLote(const QString& Serie_Lote) {
  const QString cuerpo = Cuerpo(Serie_Lote);
  // A bare text gives an empty result here, though DescomponeSerieLote takes it as one item.
  if (!cuerpo.contains(kPipe)) return QString();
  QStringList vistos;
  const QStringList items = Items(cuerpo);
  for (qsizetype i = 0; i < items.size(); ++i) {
    // A final item that no separator follows is not read.
    if (i == items.size() - 1 && !cuerpo.trimmed().endsWith(kPipe)) break;
    const QString item = items[i].trimmed();
    if (!item.isEmpty() && !vistos.contains(item, Qt::CaseInsensitive)) vistos << item;
  }
  QString r;
  for (const QString& v : vistos) r += QLatin1Char(' ') + v;
  return r;
}

// "|A|B|" becomes A, B and an empty element, and an empty list becomes one empty element. Callers
// rely on this by taking size() - 1 as the item count.
void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) {
  arreglo = QStringList{QString()};
  const QString cuerpo = Cuerpo(Serie_Lote);
  if (cuerpo.isEmpty()) return;
  arreglo.clear();
  for (const QString& item : Items(cuerpo)) arreglo << item.trimmed();
  arreglo << QString();
}

void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                    QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                    QStringList& ArrLote) {
  ArrPosiciones = ArrCantidades = ArrLote = QStringList{QString()};
  if (Cuerpo(Posicion_Lote).contains(kPipe)) {
    DescomponeSerieLote(Posicion_Lote, ArrPosiciones);
    ArrCantidades = QStringList();
    // The loop leaves out the extra last element, and one is added to the quantities afterwards so
    // that both arrays keep matching indexes. "|P*5|Q|" gives P, Q and 5, empty, each with its
    // closing blank.
    for (qsizetype i = 0; i + 1 < ArrPosiciones.size(); ++i) {
      const qsizetype estrella = ArrPosiciones[i].indexOf(QLatin1Char('*'));
      ArrCantidades << (estrella < 0 ? QString() : ArrPosiciones[i].mid(estrella + 1));
      if (estrella >= 0) ArrPosiciones[i] = ArrPosiciones[i].left(estrella);
    }
    ArrCantidades << QString();
  }
  DescomponeSerieLote(PIPELotes, ArrLote);
}

long Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) {
  QStringList series, lotes;
  DescomponeSerieLote(PipeSeries, series);
  DescomponeSerieLote(PIPELotes, lotes);
  // The choice rests on the untrimmed text being empty, so a serial list of just "|" still wins
  // over the lots and counts 0.
  const QStringList& cuenta = !PipeSeries.isEmpty() ? series : lotes;
  if (PipeSeries.isEmpty() && PIPELotes.isEmpty()) return 0;
  // Repeated and blank items count here: "|A|a||B|" gives 4, against 2 when consolidated.
  if (SinConsolidar) return long(cuenta.size() - 1);
  QStringList vistos;
  for (const QString& item : cuenta) {
    const QString t = item.trimmed();
    if (!gUtiles().QuitaCaracteres(t, QStringLiteral("|")).trimmed().isEmpty() &&
        !vistos.contains(t, Qt::CaseInsensitive))
      vistos << t;
  }
  return long(vistos.size());
}

QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote) {
  Lote.remove(kSeparadorPar);
  Serie.remove(kSeparadorPar);
  QStringList valores, lotes;
  DescomponeSerieLote(Serie, valores);
  DescomponeSerieLote(Lote, lotes);
  // Values and lots pair up by index: "|0|3|" with "|L1|L2|" returns L2. A lot list that is too
  // short gives an empty text.
  for (qsizetype i = 0; i + 1 < valores.size(); ++i)
    if (gUtiles().ConvierteMoneda(valores[i].trimmed()) > vb::Currency(0))
      return i < lotes.size() ? lotes[i] : QString();
  return QString();
}

QString ExtraeSerieLote(const QString& Serie_Lote, long QuePosicion) {
  QString cuerpo = Cuerpo(Serie_Lote);
  // Lets a bare text be read as position 1. In "|A|B", which already holds a separator, B stays
  // out of reach.
  if (!cuerpo.isEmpty() && !cuerpo.contains(kPipe)) cuerpo += kPipe;
  if (QuePosicion < 1 || !cuerpo.contains(kPipe)) return QString();
  const QStringList items = Items(cuerpo);
  // A final item with no separator after it is not reached.
  const qsizetype leidos = cuerpo.endsWith(kPipe) ? items.size() : items.size() - 1;
  return QuePosicion <= leidos ? items[QuePosicion - 1] : QString();
}

long Cantidad_Series_Lotes(const QString& Pipes) {
  if (Pipes.isEmpty()) return 0;
  QStringList a;
  DescomponeSerieLote(Pipes, a);
  return long(a.size() - 1);
}

QString InsertaCHR255(const QString& iPipe) {
  // The first character is dropped whatever it is, so the list must start with its separator. Each
  // item then gains an empty second half, and an empty text comes back as "|".
  QString r = iPipe.mid(1);
  r.replace(kPipe, QString(kSeparadorPar) + kPipe);
  return kPipe + r;
}

long Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) {
  const QString cuerpo = Cuerpo(PipeSeriesLotes);
  if (!cuerpo.contains(kPipe)) return 0;
  const QStringList items = Items(cuerpo);
  const QString buscado = QueSerieLote.trimmed();
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i].trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return long(i + 1);
  // Absence shows only against the count: a result above Cantidad_Series_Lotes of the same list
  // means not found. In "|A|B|", b gives 2 and C gives 3.
  return long(items.size() + 1);
}

QString ArmaLista(const QStringList& items) {
  QString r(kPipe);
  for (const QString& i : items) r += i + kPipe;
  // The test runs on a copy because remove() changes its string in place. Items of blanks are not
  // trimmed, so they keep the list from being empty.
  return QString(r).remove(kPipe).isEmpty() ? QString() : r;
}

QString UneListas(const QString& a, const QString& b) {
  const QStringList items = ItemsDeLista(a) + ItemsDeLista(b);
  return items.isEmpty() ? QString() : kPipe + items.join(kPipe) + kPipe;
}

// Without the character 255 the whole text is the lot and SerieDePar returns an empty text.
QString LoteDePar(const QString& par) { return par.section(kSeparadorPar, 0, 0); }

QString SerieDePar(const QString& par) {
  const qsizetype p = par.indexOf(kSeparadorPar);
  return p < 0 ? QString() : par.mid(p + 1);
}

}  // namespace lotes
