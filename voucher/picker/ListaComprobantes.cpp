/*
 * Empties, ticks and sorts the picker's rows, and turns the selected or ticked ones into the
 * answer for the caller. Rows count from 0, with -1 for no selection, while columns count from 1,
 * so column n reads celdas[n - 1].
 */
#include "voucher/picker/ListaComprobantes.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace vpick {

namespace {

// Empty keys first, then by value; texts without regard to case.
bool Menor(const FilaComprobante& a, const FilaComprobante& b, int i, Orden orden) {
  if (orden == Orden::Texto) return a.celdas[i].compare(b.celdas[i], Qt::CaseInsensitive) < 0;
  const QVariant &x = a.claves[i], &y = b.claves[i];
  // Two empty keys count as equal, which the sort needs for a consistent order.
  if (!x.isValid() || !y.isValid()) return !x.isValid() && y.isValid();
  if (orden == Orden::Fecha) return x.toDateTime() < y.toDateTime();
  return x.toDouble() < y.toDouble();
}

}  // namespace

// The columns and the sort direction survive.
void ListaComprobantes::Vacia(bool conTildes) {
  filas_.clear();
  seleccion_ = -1;
  conTildes_ = conTildes;
}

QString ListaComprobantes::Celda(int fila, int columna) const {
  if (fila < 0 || fila >= Filas() || columna < 1 || columna > kColumnas) return QString();
  return filas_[fila].celdas[columna - 1];
}

void ListaComprobantes::Tilda(int fila, bool tildada) {
  if (conTildes_ && fila >= 0 && fila < Filas()) filas_[fila].tildada = tildada;
}

bool ListaComprobantes::ClickEncabezado(int columna) {
  if (columna <= 1 || columna > columnas_.size()) return false;
  // The direction flips whichever column is clicked: column 3 first sorts descending, column 2
  // after it ascending.
  descendente_ = !descendente_;
  columnaOrden_ = columna;
  const int i = columna - 1;
  const Orden orden = columnas_[i].orden;
  const bool desc = descendente_;
  // the selected row is followed through the sort by a tick of its own
  const qsizetype antes = seleccion_;
  QVector<int> posiciones(filas_.size());
  for (int k = 0; k < posiciones.size(); ++k) posiciones[k] = k;
  std::stable_sort(posiciones.begin(), posiciones.end(), [&](int a, int b) {
    // Descending swaps the arguments instead of negating the result, so equal rows keep their
    // previous order.
    return desc ? Menor(filas_[b], filas_[a], i, orden) : Menor(filas_[a], filas_[b], i, orden);
  });
  QVector<FilaComprobante> ordenadas;
  ordenadas.reserve(filas_.size());
  for (int k = 0; k < posiciones.size(); ++k) {
    ordenadas.push_back(std::move(filas_[posiciones[k]]));
    // With no selection antes is -1, matches no position and stays.
    if (posiciones[k] == antes) seleccion_ = k;
  }
  filas_ = std::move(ordenadas);
  return true;
}

Respuesta Acepta(const ListaComprobantes& l, const QString& tipo) {
  Respuesta r;
  const int s = l.Seleccion();
  if (s < 0) return r;
  // Several ticked orders are answered as one comma-separated text; without ticks the selected row
  // counts. A row must be selected even when others are ticked.
  if (EsUno(tipo, {"OC"})) {
    QStringList tildadas;
    for (int i = 0; i < l.Filas(); ++i)
      if (l.Fila(i).tildada) tildadas << l.Celda(i, 3);
    r.NroComprobante = tildadas.isEmpty() ? l.Celda(s, 3) : tildadas.join(QLatin1Char(','));
    r.IdComplemento = QStringLiteral("0");
    return r;
  }
  if (EsUno(tipo, {"T3"})) {
    r.NroComprobante = l.Celda(s, 1);
    r.IdComplemento = QStringLiteral("0");
    return r;
  }
  r.NroComprobante = l.Celda(s, 2);
  if (EsUno(tipo, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"}))
    r.IdComplemento = l.Celda(s, 3);
  else if (EsUno(tipo, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"}))
    r.Proveedor = l.Celda(s, 3);
  else if (EsUno(tipo, {"PR"}))
    r.IdComplemento = QStringLiteral("0");
  return r;
}

}  // namespace vpick
