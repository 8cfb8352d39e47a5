#pragma once
// The article detail of the query window on values: its texts and picture path, the stock
// in every warehouse, and the similar articles with price and stock.

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

#include <vector>

class ClsCmnCptes;

namespace consulta {

struct DetalleArticulo {
  bool encontrado = false;
  QString codigo;                      // TxtOculto: the code as passed, once found
  QString descripcion;                 // LblDescripcion
  QString unidad;                      // TxtUnidad
  QString notas;                       // TxtNotas
  QString datos, masDatos, masDatos2;  // lblDatos, lblMasDatos, lblMasdatos2
  QString imagen;  // the thumbnail to show; empty when the article has no picture
};

enum class ModoUnidad { Compras, Stock, Otro };

// carpetaImagenes: the picture folder already completed under the program folder.
DetalleArticulo MuestraDatosArticulo(const QString& codigo, ModoUnidad modo, bool catalogo,
                                     const QString& carpetaImagenes);

struct StockDeposito {
  QString deposito;  // "1-Central"
  QString stock;     // the balance's plain text
};
// Every warehouse, each with the article's balance in its own unit, not split by lot,
// series or position (0 when none). IdArticulo in its stored form.
std::vector<StockDeposito> CargarDepositos(const QString& IdArticulo, ClsCmnCptes& cptes);

struct ArticuloSimilar {
  QString codigo, descripcion, precio, stock;
};
// The statement of the similar articles with its values: the 50 first members of the pairs
// that hold the article, without the article itself.
struct Sentencia {
  QString texto;
  QStringList valores;
};
Sentencia SentenciaSimilares(const QString& jPrecio, const QString& codigo);
// The same rows in the form the embedded engine runs fast (CargaArticulosSimilares chooses).
Sentencia SentenciaSimilaresEmbebida(const QString& jPrecio, const QString& codigo);
// jPrecio "Precio1" when empty; lista: the price-list box (decides the " c/iva" and the empty
// price of an article without a price row).
std::vector<ArticuloSimilar> CargaArticulosSimilares(const QString& codigo, QString& jPrecio,
                                                     vb::Currency recargo, const QString& lista);

}  // namespace consulta
