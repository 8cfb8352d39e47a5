/*
 * Rebuilds a transfer's grid as a new grid for the receiving side, splitting lines that issued
 * several lots or serials. LineasDeEntrada feeds the rows that carry an article to Entrada, which
 * copies the whole row and then overwrites the quantity and list cells of the split ones. The
 * source grid is read but not changed, and the caller owns the result.
 */
#include "voucher/window/CopiaLineas.h"

#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Columnas.h"

namespace vwin {

namespace col = vgrid::col;

namespace {

QString Lista(const QString& item) { return QLatin1Char('|') + item + QLatin1Char('|'); }

vb::Currency Moneda(const QString& t) { return gUtiles().ConvierteMoneda(t); }

class Entrada {
 public:
  Entrada(const grid::FlexGrid& g) : g_(g), d_(std::make_unique<grid::FlexGrid>()) {
    d_->SetCols(g.Cols());
    // Row 0 stays as a blank header and row 1 is ready for the first line; with nothing to copy,
    // that row remains blank.
    d_->SetRows(2);
    d_->SetFixedRows(1);
  }

  void Linea(long f) {
    const QStringList items = lotes::ItemsDeLista(g_.TextMatrix(f, col::NroLote));
    bool conItems = false;
    for (const QString& i : items) conItems = conItems || !i.trimmed().isEmpty();
    if (g_.TextMatrix(f, col::PideTalle) == QLatin1String("-1") || !conItems) {
      Agrega(f);
      return;
    }
    const QStringList cantidades = lotes::ItemsDeLista(g_.TextMatrix(f, col::NroSerie));
    for (qsizetype j = 0; j < items.size(); ++j) {
      // The two lists pair up by position. A single item without a listed quantity takes the whole
      // line's; an item whose quantity converts to zero yields no line.
      const QString q = j < cantidades.size() ? cantidades[j]
                        : items.size() == 1   ? g_.TextMatrix(f, col::Cantidad)
                                              : QString();
      if (Moneda(q) == vb::Currency()) continue;
      Item(f, Agrega(f), items[j], q);
    }
  }

  // Gives the grid away, so no Linea may follow.
  std::unique_ptr<grid::FlexGrid> Fin() { return std::move(d_); }

 private:
  long Agrega(long f) {
    ++n_;
    if (n_ >= d_->Rows()) d_->SetRows(n_ + 1);
    for (long k = 0; k < g_.Cols(); ++k) {
      const QString t = g_.TextMatrix(f, k);
      if (!t.isEmpty()) d_->SetTextMatrix(n_, k, t);
    }
    return n_;
  }

  void Item(long f, long r, const QString& item, const QString& q) {
    const QString lote = lotes::LoteDePar(item), serie = lotes::SerieDePar(item);
    const vb::Currency linea = Moneda(g_.TextMatrix(f, col::Cantidad));
    const vb::Currency ud = Moneda(g_.TextMatrix(f, col::CantidadUD));
    d_->SetTextMatrix(r, col::Cantidad, Moneda(q).toString());
    // CantidadUD is shared out in proportion: a line of 10 with CantidadUD 5 gives a lot of 4
    // units 4 * 5 / 10 = 2. A zero line quantity cannot divide, so the item's own is used.
    d_->SetTextMatrix(r, col::CantidadUD,
                      (linea == vb::Currency() ? Moneda(q) : Moneda(q) * ud / linea).toString());
    // Agrega has copied the issued lists, so both list cells are rewritten for the single item.
    d_->SetTextMatrix(r, col::NroSerie, QStringLiteral("||"));
    if (stock::Bandera(g_.TextMatrix(f, col::PideSerie)) && !serie.trimmed().isEmpty()) {
      d_->SetTextMatrix(r, col::NroLote, QStringLiteral("||"));
      d_->SetTextMatrix(r, col::NroSerie, Lista(lote + lotes::kSeparadorPar + serie));
    } else if (stock::Bandera(g_.TextMatrix(f, col::EsPerecedero))) {
      d_->SetTextMatrix(r, col::NroLote, lote);  // an expiry lot is read as the whole cell
    } else {
      d_->SetTextMatrix(r, col::NroLote, Lista(lote));
    }
  }

  const grid::FlexGrid& g_;
  std::unique_ptr<grid::FlexGrid> d_;
  long n_ = 0;
};

}  // namespace

std::unique_ptr<grid::FlexGrid> LineasDeEntrada(const grid::FlexGrid& g) {
  Entrada e(g);
  for (long f = g.FixedRows(); f < g.Rows(); ++f)
    if (!g.TextMatrix(f, col::Articulo).trimmed().isEmpty()) e.Linea(f);
  return e.Fin();
}

}  // namespace vwin
