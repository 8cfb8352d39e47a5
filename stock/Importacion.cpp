/*
 * Picks a text layout from a fixed table by matching its caption to the configured one, and fills
 * the reference cells of a grid row. The two functions share no state and need no order between
 * them. The second works from the article, unit, quantity and equivalence cells, so those must be
 * filled before it runs.
 */
#include "stock/Importacion.h"

#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Equivalencias.h"
#include "stock/LiteralStock.h"

#include <optional>

using namespace stock;

namespace {

struct Formato {
  const char* texto;
  // One letter per field in caption order; C covers both code and quantity, so CC alone does not
  // tell which comes first.
  const char* campos;
  const char* separador;
};

// The setting is compared with these captions whole, so inner spacing counts and only case is
// ignored. The first entry doubles as the default.
const Formato kFormatos[] = {
    {"Codigo,Descripcion,Cantidad (Sep: TAB)", "CDC", "\t"},
    {"Codigo,Descripcion,Cantidad (Sep: ,) coma", "CDC", ","},
    {"Codigo,Cantidad             (Sep: TAB)", "CC", "\t"},
    {"Codigo,Cantidad             (Sep: ,) coma", "CC", ","},
    {"Codigo,Cantidad             (Sep: +) Simbolo mas", "CC", "+"},
    {"Codigo (Solo para productos Pesables)", "C", ""},
    {"Cantidad; Codigo; Descripcion; otro (sep ;)", "CCD", ";"},
};

}  // namespace

void ObtieneFormatoImportacion(QString& Formato, QString& Campos, QString& Separador) {
  Formato = Cfg(QStringLiteral("ImportaMov")).trimmed();
  for (const auto& f : kFormatos) {
    if (Igual(Formato, QLatin1String(f.texto))) {
      Campos = QLatin1String(f.campos);
      Separador = QLatin1String(f.separador);
      return;
    }
  }
  Formato = QLatin1String(kFormatos[0].texto);
  Campos = QLatin1String(kFormatos[0].campos);
  Separador = QLatin1String(kFormatos[0].separador);
}

void CalculaCantidadesReferencia(Grilla& g, long fila) {
  const QString articulo = g.TextMatrix(fila, col::Articulo);
  const QString unidad = g.TextMatrix(fila, col::Unidad);
  const QString equiv = g.TextMatrix(fila, col::UDEquiv);
  const vb::Currency cantidad = Moneda(g.TextMatrix(fila, col::Cantidad));
  auto convierte = [&](const QString& referencia) {
    return ConvierteAUnidad(articulo, unidad.trimmed(), cantidad, referencia).toString();
  };
  std::optional<QString> codigoEquiv;  // formatted once, when a reference unit needs it
  auto enUnidad = [&](const QString& referencia) {
    if (EsBlanco(referencia)) return false;
    if (!codigoEquiv) codigoEquiv = Codigo(equiv);
    return Igual(*codigoEquiv, Codigo(referencia));
  };
  // A row flagged exactly "-1" keeps the packages cell it already has.
  if (g.TextMatrix(fila, col::PideEquivalencia) != QLatin1String("-1"))
    g.SetTextMatrix(fila, col::Bultos,
                    enUnidad(gUnidadMedidaBL) ? g.TextMatrix(fila, col::CantEquiv)
                                              : convierte(gUnidadMedidaBL));
  // With line unit UN, equivalent unit KG and weight reference KG, the weight is copied from
  // CantEquiv; if the line unit is KG too, it is Cantidad itself. A blank reference never matches
  // and goes through the conversion.
  auto deReferencia = [&](int columna, const QString& referencia) {
    if (!enUnidad(referencia))
      g.SetTextMatrix(fila, columna, convierte(referencia));
    else
      g.SetTextMatrix(fila, columna,
                      Igual(unidad, equiv) ? g.TextMatrix(fila, col::Cantidad)
                                           : g.TextMatrix(fila, col::CantEquiv));
  };
  deReferencia(col::CantM3, gUnidadMedidaM3);
  deReferencia(col::CantKG, gUnidadMedidaKG);
}
