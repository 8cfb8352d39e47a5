#include "voucher/window/GrabacionAjusteSI.h"

#include "data/DB_Dll.h"
#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Currency.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/InfoStock.h"
#include "voucher/window/DatosComprobante.h"

#include <QCoreApplication>

namespace vwin {

namespace col = vgrid::col;

bool EsAjusteSI(const QString& tc) {
  return tc.compare(gUtiles().FormateaCodigo(QStringLiteral("SI"), 4), Qt::CaseInsensitive) == 0;
}

namespace {

std::unique_ptr<grid::FlexGrid> Copia(const grid::FlexGrid& g) {
  auto c = std::make_unique<grid::FlexGrid>();
  c->SetCols(g.Cols());
  c->SetRows(g.Rows());
  c->SetFixedRows(g.FixedRows());
  for (long f = 0; f < g.Rows(); ++f)
    for (long k = 0; k < g.Cols(); ++k) {
      const QString t = g.TextMatrix(f, k);
      if (!t.isEmpty()) c->SetTextMatrix(f, k, t);
    }
  return c;
}

// What the stored voucher posted for the article in the warehouse, in the stock unit: the
// sum of its rows (a line with lots has several), 0 when it has none.
vb::Currency Grabado(const DatosComprobante& d, const QString& articulo) {
  QString sql =
      QStringLiteral(
          "SELECT SUM(ISNULL(CantidadUD, Cantidad)) FROM ZX_ALMACEN with(nolock) WHERE TC = ") +
      stock::Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
      QStringLiteral(" AND IDCOMPLEMENTO = 0 AND ISNULL(Anulado, 0) = 0 AND LTRIM(IDARTICULO) = ") +
      stock::Texto(articulo);
  // The stock it is taken from is that of the header's warehouse, or of all of them.
  if (!d.IdDeposito.isEmpty())
    sql += QStringLiteral(" AND IdDeposito = ") + stock::Texto(stock::Codigo(d.IdDeposito));
  return gUtiles().ConvierteMoneda(stock::PrimerValor(sql));
}

void AjustaLinea(grid::FlexGrid& g, long f, const DatosComprobante& d, bool esModificacion) {
  const Dll_Utiles& u = gUtiles();
  const QString articulo = g.TextMatrix(f, col::Articulo);
  vb::Currency stock = vb::Currency::fromDouble(vgrid::obtnerStock(articulo, d.IdDeposito));
  if (esModificacion) stock -= Grabado(d, articulo.trimmed());
  const QString base = g.TextMatrix(f, col::IdUnidadBase).trimmed();
  if (!base.isEmpty() && base != g.TextMatrix(f, col::Unidad).trimmed() &&
      u.ConvierteMoneda(g.TextMatrix(f, col::Coeficiente)) > vb::Currency()) {
    // The count is compared in the stock unit.
    g.SetTextMatrix(f, col::Cantidad, g.TextMatrix(f, col::CantidadUD).trimmed());
    g.SetTextMatrix(f, col::CantidadUD, g.TextMatrix(f, col::CantidadUD).trimmed());
    g.SetTextMatrix(f, col::Unidad, base);
  }
  g.SetTextMatrix(f, col::Posicion, g.TextMatrix(f, col::Cantidad));
  const QString diferencia = (u.ConvierteMoneda(g.TextMatrix(f, col::Cantidad)) - stock).toString();
  g.SetTextMatrix(f, col::Cantidad, diferencia);
  g.SetTextMatrix(f, col::CantidadUD, diferencia);
}

}  // namespace

std::unique_ptr<grid::FlexGrid> PreparaAjusteSI(const grid::FlexGrid& grilla,
                                                const DatosComprobante& d, bool esModificacion,
                                                const std::function<void(const QString&)>& aviso) {
  std::unique_ptr<grid::FlexGrid> g = Copia(grilla);
  for (long f = 1; f < g->Rows(); ++f) {
    if (g->TextMatrix(f, col::Articulo).trimmed().isEmpty()) continue;
    AjustaLinea(*g, f, d, esModificacion);
    forms::DoEvents();
    aviso(QStringLiteral("PREPARANDO AJUSTE SEGUN SI... ESPERE POR FAVOR...") +
          g->TextMatrix(f, col::Articulo).trimmed());
  }
  return g;
}

}  // namespace vwin
