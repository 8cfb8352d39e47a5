#pragma once
// The text of an auto-saved entry: a CAB line with the header texts, a GRID line with the
// grid's size and one ROW line per data row, fields separated by "|", lines ended by CR LF,
// in Windows-1252. Files of the first form escaped only "|"; the current form escapes the
// backslash, CR and LF as well, keeps a letter Windows-1252 lacks as "\uXXXX", and says so
// with a fourth field on the GRID line. Further fields of the GRID line (older files lack
// them) carry the voucher type and the window's mode, and, while a save runs, the voucher
// the entry is becoming and the last stock row id before it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vwin::autosave {

struct Carga {
  QStringList cabecera;      // txtFields(0..12)
  long columnas = 0;         // the grid's Cols
  QList<QStringList> filas;  // the data rows, each with its cells in column order
  QString tipo;              // the type chosen in the list (FNTC); empty in older files
  QString modo;              // "A" new voucher, "M" change of a stored one, empty: neither
  // While a save runs: the stored type and IDCOMPROBANTE, and MAX(id) of ZX_ALMACEN before
  // the save (rows past it with that key mean the save went through).
  QString grabandoTipo, grabandoClave;
  qint64 idPrevio = -1;
};

// Bounds of what the reader accepts; a file past them is refused as damaged.
inline constexpr qint64 kMaxBytes = 64LL << 20;
inline constexpr qsizetype kMaxLargoLinea = 1 << 20;
inline constexpr long kMaxFilas = 100000;
inline constexpr long kMaxColumnas = 1000;
inline constexpr long kMaxCeldas = 6000000;  // rows (with the header row) times columns

// The file's bytes.
QByteArray EscribeCarga(const Carga& carga);
// The same bytes with carga.filas left aside: filas rows of carga.columnas cells, the texts of
// a row that are not empty given by fila(row from 0, celda) as celda(column, text) in column
// order, so that a long grid is not copied before it is written.
using CeldaCarga = std::function<void(long columna, const QString& texto)>;
using FilaCarga = std::function<void(long fila, const CeldaCarga& celda)>;
QByteArray EscribeCarga(const Carga& carga, long filas, const FilaCarga& fila);

// The entry of a file's bytes; false with the reason (in Spanish) when it is damaged.
bool LeeCarga(const QByteArray& bytes, Carga& carga, QString& error);

// The fields of one line as the first form cut them: at every "|" not preceded by "\", with
// "\|" restored afterwards (a text ending in "\" joins the next field).
QStringList CortaLineaAntigua(const QString& linea);
// The fields of one line of the current form.
QStringList CortaLinea(const QString& linea);

}  // namespace vwin::autosave
