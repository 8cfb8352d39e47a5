#pragma once
// The picker's list without its window: the columns of the run, one row per voucher, the
// selected row, the ticks of purchase orders, the column sort and the accept rules.

#include "voucher/picker/DisenoColumnas.h"
#include "voucher/picker/FilasComprobantes.h"

#include <QString>
#include <QVector>

#include <optional>

namespace vpick {

class ListaComprobantes {
 public:
  void Encolumna(const QVector<ColumnaLista>& columnas) { columnas_ = columnas; }
  const QVector<ColumnaLista>& Columnas() const { return columnas_; }

  // Every row away and no row selected; ticks on or off for the rows to come.
  void Vacia(bool conTildes);
  void Agrega(FilaComprobante fila) { filas_.push_back(std::move(fila)); }
  int Filas() const { return int(filas_.size()); }
  const FilaComprobante& Fila(int i) const { return filas_[i]; }
  bool ConTildes() const { return conTildes_; }

  // Column n from 1, empty outside the row.
  QString Celda(int fila, int columna) const;

  // The selected row from 0, -1 for none.
  int Seleccion() const { return seleccion_; }
  void Selecciona(int fila) { seleccion_ = fila >= 0 && fila < Filas() ? fila : -1; }
  void Tilda(int fila, bool tildada);

  // A click on the header of column n (from 1): the first never sorts; any other inverts the
  // order and sorts by it (dates as dates, numbers as numbers). The selected row stays selected.
  // True when the rows moved.
  bool ClickEncabezado(int columna);
  bool Descendente() const { return descendente_; }
  int ColumnaOrden() const { return columnaOrden_; }

 private:
  QVector<ColumnaLista> columnas_;
  QVector<FilaComprobante> filas_;
  int seleccion_ = -1;
  bool conTildes_ = false;
  bool descendente_ = false;  // the list's order starts ascending: a first click descends
  int columnaOrden_ = 0;
};

// What accepting answers; a member left empty keeps the caller's value.
struct Respuesta {
  QString NroComprobante;
  std::optional<QString> IdComplemento;
  std::optional<QString> Proveedor;
};

// The accept rules by the plain type the last run resolved.
Respuesta Acepta(const ListaComprobantes& lista, const QString& tipo);

}  // namespace vpick
