#pragma once
// The lot, serial, size and quantity lists kept in cells 24 and 25 of a voucher line:
// items each followed by "|" (|A|B|), a pair of values joined by the character 255, "-"
// for a blank cell. Split arrays carry one extra empty element after the last item.

#include <QChar>
#include <QString>
#include <QStringList>

namespace lotes {

inline constexpr QChar kSeparadorPar = QChar(0xFF);

// The distinct non-blank items (any case), each preceded by one blank.
QString StrSerieLote(const QString& Serie_Lote);
// The trimmed items in order, then one empty element; a bare text is one item.
void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo);
// Position items "position*quantity" split in two arrays, and the lot list split.
void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                    QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                    QStringList& ArrLote);
// Stock rows a line produces: distinct non-blank serials, else distinct non-blank lots;
// with SinConsolidar the item count of the serial list, else of the lot list.
long Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar);
// The lot that goes with the first value above zero; both lists lose their characters 255.
QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote);
// The item at the position (from 1), untrimmed; empty past the end or below 1.
QString ExtraeSerieLote(const QString& Serie_Lote, long QuePosicion);
long Cantidad_Series_Lotes(const QString& Pipes);
QString InsertaCHR255(const QString& iPipe);
// Position of the value (trimmed, any case); the item count plus one when absent, 0 for a
// text without separators.
long Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);

// A list from items: "|" then each item and "|"; the empty text when nothing but
// separators would remain.
QString ArmaLista(const QStringList& items);
// The items of a list (no extra element), untrimmed; a bare text is one item.
QStringList ItemsDeLista(const QString& lista);
// Two lists joined item by item.
QString UneListas(const QString& a, const QString& b);
// The lot of a pair item (before the character 255) and its serial (after it).
QString LoteDePar(const QString& par);
QString SerieDePar(const QString& par);

}  // namespace lotes
