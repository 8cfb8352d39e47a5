#pragma once
// What the article query window asks the database: the conditions of its trees, filters,
// quick search and barcode, and the statement of the result list. Every value the user
// typed or a tree key holds travels as a bound value ("?"), never inside the text.

#include <QString>
#include <QVariantList>

namespace consulta {

// A condition with its values bound to its "?" markers, in order.
struct Condicion {
  QString texto;
  QVariantList valores;

  bool vacia() const { return texto.trimmed().isEmpty(); }
  // Joined with " AND " (nothing before the first).
  void Y(const QString& parte, const QVariantList& v = {});
  void Y(const Condicion& otra) { Y(otra.texto, otra.valores); }
};

// The search mode of the window's two options.
enum class ModoBusqueda { ComienzaCon, Contiene };

// The seven filter boxes, by DataField.
struct Filtros {
  QString codigo;               // "Codigo"
  QString descripcion;          // "DescripcionArticulo"
  QString rubro;                // "DescripcionRubro"
  QString tipo;                 // "DescripcionTipo"
  QString familia;              // "DescripcionFamilia"
  QString codigoArtProveedor;   // "CodigoArtProveedor"
  QString nombreProveedor;      // "NombreProveedor"
  bool algunoConTexto() const;  // a blank counts
};

// The filter search's conditions joined with AND (empty when no box holds text).
Condicion CondicionFiltros(const Filtros& f, ModoBusqueda modo, bool pListasCompras);
// The quick search on the description ("" when the text is blank).
Condicion CondicionBusquedaRapida(const QString& texto, ModoBusqueda modo);
// The barcode in its stored form ("" when blank).
Condicion CondicionCodigoBarra(const QString& texto);

// The price class box as the filter search rewrites it: its numeric value, trimmed ("03"
// gives "3", "abc" gives "0", "2.5" stays "2.5").
QString NormalizaClase(const QString& texto);
// The filter search runs only for a whole class 0 (the cost) to 5.
bool ClaseAdmitida(const QString& texto);

// What cargarArticulos is handed.
struct PedidoArticulos {
  QString Rubro, Tipo, Familia, Proveedor;
  Condicion Where;
  bool Busqueda = false;
};

// The tree conditions added to the caller's (only a search keeps its own) and the column
// level they leave (2 to 5).
struct CondicionArbol {
  Condicion where;
  int nivel = 5;
};
CondicionArbol CondicionesArbol(const PedidoArticulos& p);

// Who the list is for.
struct ContextoLista {
  bool esCompras = false;
  bool esVentas = false;
  bool pListasCompras = false;
  QString top = QStringLiteral("1000");
  QString lista;  // the price-list box, as typed
};

// The whole statement with its values: the suspension condition always added.
Condicion SentenciaArticulos(const Condicion& where, const ContextoLista& c);

// "Precio1".."Precio8" for a whole class 1 to 8, "" for a fraction between them (no column
// has it), else "Costo".
QString CampoPrecio(const QString& clase);

}  // namespace consulta
