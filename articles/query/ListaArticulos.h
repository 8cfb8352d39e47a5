#pragma once
// The article result list on values: the query built from the trees and searches, run with
// its values bound, and one row per article with its price, details, draft marks, last
// cost date and stock (one grouped query for the whole result, not one per row).

#include "articles/query/BusquedaArticulos.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Currency.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace consulta {

// Captions of the eleven columns; the fourth follows the price-class box.
QStringList EncabezadosLista(const QString& clase);
// Widths of the eleven columns as shares of the tab's width.
extern const double kAnchosLista[11];

struct FilaLista {
  QString codigo;
  QStringList columnas;     // 11 texts, column 1 (the code) first
  bool enBorrador = false;  // bold, and dark blue sub-items
  int icono = 4;            // 3 in the draft, 4 otherwise; 0 in catalogue mode
  QString imagen;           // catalogue mode: the thumbnail key "ART_" + code, or empty
};

// The price text of a row: surcharge applied, the session's decimals, right-aligned in ten,
// " c/iva" when conIva.
QString TextoPrecio(vb::Currency precio, vb::Currency recargo, bool conIva);

// What the window gives the list each run.
struct EntornoLista {
  ContextoLista contexto;  // modes, row limit, price list box
  QString clase;           // the price-class box
  vb::Currency recargo;    // the sale condition's surcharge
  bool catalogo = false;
  const grid::FlexGrid* carrito = nullptr;
  QString carpetaMiniaturas;  // program folder + picture folder + "thumbs3/"
};

class ListaArticulos {
 public:
  // Fills the rows. False when the run stopped (nothing to repeat, or the error box's leave);
  // the rows then keep what was filled.
  bool cargarArticulos(const PedidoArticulos& pedido, bool RepetirUltimaConsulta,
                       const EntornoLista& e);

  const std::vector<FilaLista>& Filas() const { return filas_; }
  int Nivel() const { return nivel_; }
  QString jPrecio() const { return jPrecio_; }
  void setJPrecio(const QString& p) { jPrecio_ = p; }
  const Condicion& UltimaConsulta() const { return ultima_; }
  // Thumbnails loaded so far (the window's image list only grows).
  const QSet<QString>& Imagenes() const { return imagenes_; }
  bool Cancelado() const { return cancelado_; }

  // Columns emptied for a new level (the tab switch, the opening).
  void Encolumnar(int nivel);

 private:
  class Aviso;
  void llenaFilas(const Condicion& sentencia, const EntornoLista& e);

  Aviso* aviso_ = nullptr;
  std::vector<FilaLista> filas_;
  int nivel_ = 1;
  QString jPrecio_;
  Condicion ultima_;
  Condicion ultimaWhere_;
  QSet<QString> imagenes_;
  bool cancelado_ = false;
};

}  // namespace consulta
