#pragma once
// One stored stock row back as a line of the voucher grid, in the form the line entry
// leaves it, so that saving the reloaded voucher posts the same rows again.

#include "platform/vb/Currency.h"
#include "voucher/entry/LineaArticulo.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace ado {
class Recordset;
}
namespace grid {
class FlexGrid;
}

namespace vwin {

// A field of the current row as text (empty for Null or a field the row does not have).
QString ValorFila(ado::Recordset& rs, const char* campo);
vb::Currency CantidadFila(ado::Recordset& rs, const char* campo);
// The row is annulled (a Null mark is not).
bool FilaAnulada(ado::Recordset& rs);

// What one load reads once for all its rows, as nothing is written while a voucher loads: the
// place of each field (the rows share one layout), the equivalent-unit setting and the cells
// each article gives its lines. Lives for one pass over one recordset.
class LecturaFilas {
 public:
  QString Valor(ado::Recordset& rs, const char* campo);
  vb::Currency Cantidad(ado::Recordset& rs, const char* campo);
  bool Anulada(ado::Recordset& rs);
  bool UdEquivalente();
  // Columns 19, 22, 23, 43, 49, 64, 71 and 100 from the article, as the line entry writes
  // them; an article the master no longer has asks for nothing.
  const CeldasArticulo& Articulo(const QString& articulo);

 private:
  int indice(ado::Recordset& rs, const char* campo);
  // By the name's address (the names are literals), open addressing: a line asks about forty.
  struct Campo {
    const char* nombre = nullptr;
    int indice = -1;
  };
  static constexpr size_t kCampos = 128;
  std::array<Campo, kCampos> campos_{};
  size_t usados_ = 0;
  std::optional<bool> udEquivalente_;
  QHash<QString, CeldasArticulo> articulos_;
};

// Fills line fila of the grid from the current row of rs. devolucion: the rows are those of
// a consumption part loaded as its return, which offers the part's open balance and names the
// part's rows as its origin.
void CargaLinea(grid::FlexGrid& g, long fila, ado::Recordset& rs, bool devolucion,
                LecturaFilas& lectura);

// The header a voucher came back with (from its first row): motive, origin and observations.
struct CabeceraCargada {
  QString motivo, tcOrigen, cpteOrigen, observaciones;
};

// A voucher stored line by line (by other programs of the suite) has rows whose motive, origin
// or observations differ from its first row's: each such line keeps its own in columns 89, 37
// (type in 1-4, key in 5-17) and 90, which the save posts again; a line with the header's
// leaves them empty, so that a header changed by the operator reaches it. The stock-unit
// figures of columns 77 and 44 are marked final (79) as stored.
void CargaPropios(grid::FlexGrid& g, long fila, ado::Recordset& rs, LecturaFilas& lectura,
                  const CabeceraCargada& cabecera);

// The lists of columns 24 and 25 for one row: its lot, its serial and its quantity.
// Issues and transfers read a serial from the lot list (a lot and serial pair), receipts
// from the serial list; sizes and lots carry the row's quantity. The serial counts only for an
// article that asks for one.
void ListasDeFila(const QString& lote, const QString& serie, vb::Currency cantidad, bool pideSerie,
                  bool talle, bool perecedero, QString& lotes, QString& series);

}  // namespace vwin
