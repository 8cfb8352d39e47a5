#include "voucher/window/GrabacionAjusteSI.h"

#include "data/DB_Dll.h"
#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Currency.h"
#include "stock/ClsCmnCptes.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/InfoStock.h"
#include "voucher/window/DatosComprobante.h"

#include <QCoreApplication>
#include <QMap>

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

const QChar kPar(0xFF);

// What the stored voucher posted for the article in the warehouse, in the stock unit: the
// sum of its rows (a line with lots has several), 0 when it has none; of one lot when given.
vb::Currency Grabado(const DatosComprobante& d, const QString& articulo,
                     const QString& lote = QString()) {
  QString sql =
      QStringLiteral(
          "SELECT SUM(ISNULL(CantidadUD, Cantidad)) FROM ZX_ALMACEN with(nolock) WHERE TC = ") +
      stock::Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
      QStringLiteral(" AND IDCOMPLEMENTO = 0 AND ISNULL(Anulado, 0) = 0 AND LTRIM(IDARTICULO) = ") +
      stock::Texto(articulo);
  // The stock it is taken from is that of the header's warehouse, or of all of them.
  if (!d.IdDeposito.isEmpty())
    sql += QStringLiteral(" AND IdDeposito = ") + stock::Texto(stock::Codigo(d.IdDeposito));
  if (!lote.isEmpty()) sql += QStringLiteral(" AND LTRIM(RTRIM(NroLote)) = ") + stock::Texto(lote);
  return gUtiles().ConvierteMoneda(stock::PrimerValor(sql));
}

// The stock of each lot of the article in the warehouse, by lot code upper-cased.
QMap<QString, vb::Currency> StockPorLote(const DatosComprobante& d, const QString& articulo) {
  QMap<QString, vb::Currency> r;
  const Dll_Utiles& u = gUtiles();
  QString sql = QStringLiteral(
                    "SELECT LTRIM(RTRIM(NroLote)), SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES "
                    "with(nolock) WHERE IDARTICULO = ") +
                stock::Texto(stock::Codigo(articulo, 25)) +
                QStringLiteral(" AND ISNULL(LTRIM(RTRIM(NroLote)), '') <> ''");
  if (!d.IdDeposito.isEmpty())
    sql += QStringLiteral(" AND IdDeposito = ") + stock::Texto(stock::Codigo(d.IdDeposito));
  sql += QStringLiteral(" GROUP BY LTRIM(RTRIM(NroLote))");
  for (ado::RecordsetPtr rs = stock::Consulta(sql); !rs->EOF(); rs->MoveNext())
    r[u.ObtieneValorCampo(rs->Fields(0)).toUpper()] +=
        u.ConvierteMoneda(u.ObtieneValorCampo(rs->Fields(1)));
  return r;
}

bool Bandera(const QString& celda) { return celda.trimmed() == QLatin1String("-1"); }

// A line counted lot by lot: lots (or an expiry lot), neither series nor sizes, and the lots
// given.
bool CuentaPorLote(const grid::FlexGrid& g, long f) {
  return (Bandera(g.TextMatrix(f, col::PideLote)) || Bandera(g.TextMatrix(f, col::EsPerecedero))) &&
         !Bandera(g.TextMatrix(f, col::PideSerie)) && !Bandera(g.TextMatrix(f, col::PideTalle)) &&
         !g.TextMatrix(f, col::NroLote).trimmed().isEmpty();
}

// The lot of a line of one lot.
QString LoteDeLinea(const grid::FlexGrid& g, long f) {
  QString lote = ClsCmnCptes::ExtraeSerieLote(g.TextMatrix(f, col::NroLote), 1);
  if (const qsizetype i = lote.indexOf(kPar); i >= 0) lote = lote.left(i);
  return lote.trimmed();
}

struct Conteo {
  QString lote;  // as the line wrote it
  vb::Currency cantidad;
};

// The counts of a lot line, in the line's unit, a lot listed twice summed: the lot list of
// column 24 with the quantities of column 25; a perishable line is one lot, the whole
// column 24, of the line's quantity.
QList<Conteo> Conteos(const grid::FlexGrid& g, long f) {
  const Dll_Utiles& u = gUtiles();
  const QString lotes = g.TextMatrix(f, col::NroLote);
  if (Bandera(g.TextMatrix(f, col::EsPerecedero)))
    return {{lotes.trimmed(), u.ConvierteMoneda(g.TextMatrix(f, col::Cantidad))}};
  QList<Conteo> r;
  const long n = ClsCmnCptes::Cuenta_Series_Lotes(lotes, {}, true);
  for (long j = 1; j <= n; ++j) {
    QString lote = ClsCmnCptes::ExtraeSerieLote(lotes, j);
    if (const qsizetype i = lote.indexOf(kPar); i >= 0) lote = lote.left(i);
    if (lote.trimmed().isEmpty()) continue;
    vb::Currency c =
        u.ConvierteMoneda(ClsCmnCptes::ExtraeSerieLote(g.TextMatrix(f, col::NroSerie), j));
    // A single lot without its own quantity holds the whole count.
    if (n == 1 && c == vb::Currency()) c = u.ConvierteMoneda(g.TextMatrix(f, col::Cantidad));
    bool sumado = false;
    for (Conteo& k : r)
      if (k.lote.compare(lote.trimmed(), Qt::CaseInsensitive) == 0) k.cantidad += c, sumado = true;
    if (!sumado) r.append({lote.trimmed(), c});
  }
  return r;
}

void AgregaLinea(const grid::FlexGrid& g, long f, grid::FlexGrid& destino) {
  const long n = destino.Rows();
  destino.SetRows(n + 1);
  for (long k = 0; k < g.Cols(); ++k) destino.SetTextMatrix(n, k, g.TextMatrix(f, k));
}

// A lot line becomes one line per lot counted, and one of count 0 per lot of the warehouse
// that was not counted, so that each lot gets its own difference and every lot, and the
// article, end at the count.
void LineasPorLote(const grid::FlexGrid& g, long f, const DatosComprobante& d,
                   grid::FlexGrid& destino) {
  const Dll_Utiles& u = gUtiles();
  const vb::Currency linea = u.ConvierteMoneda(g.TextMatrix(f, col::Cantidad));
  const vb::Currency enBase = u.ConvierteMoneda(g.TextMatrix(f, col::CantidadUD));
  QList<Conteo> conteos = Conteos(g, f);
  const QMap<QString, vb::Currency> stock = StockPorLote(d, g.TextMatrix(f, col::Articulo));
  for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
    bool contado = false;
    for (const Conteo& c : conteos) contado = contado || c.lote.toUpper() == it.key();
    if (!contado) conteos.append({it.key(), vb::Currency()});
  }
  for (const Conteo& c : conteos) {
    AgregaLinea(g, f, destino);
    const long n = destino.Rows() - 1;
    const vb::Currency base = linea == vb::Currency() ? c.cantidad : c.cantidad * enBase / linea;
    destino.SetTextMatrix(n, col::NroLote,
                          QStringLiteral("|") + c.lote + kPar + QStringLiteral("|"));
    destino.SetTextMatrix(n, col::NroSerie,
                          QStringLiteral("|") + c.cantidad.toString() + QStringLiteral("|"));
    destino.SetTextMatrix(n, col::Cantidad, c.cantidad.toString());
    destino.SetTextMatrix(n, col::CantidadUD, base.toString());
    destino.SetTextMatrix(n, col::PideLote, QStringLiteral("-1"));
    destino.SetTextMatrix(n, col::EsPerecedero, QStringLiteral("0"));
  }
}

// The copy of the lines to post, each lot line split lot by lot.
std::unique_ptr<grid::FlexGrid> PorLote(const grid::FlexGrid& grilla, const DatosComprobante& d) {
  std::unique_ptr<grid::FlexGrid> g = Copia(grilla);
  auto r = std::make_unique<grid::FlexGrid>();
  r->SetCols(g->Cols());
  r->SetRows(g->FixedRows());
  r->SetFixedRows(g->FixedRows());
  for (long f = 0; f < g->Rows(); ++f) {
    if (f >= g->FixedRows() && CuentaPorLote(*g, f))
      LineasPorLote(*g, f, d, *r);
    else if (f < g->FixedRows() || !g->TextMatrix(f, col::Articulo).trimmed().isEmpty())
      AgregaLinea(*g, f, *r);
  }
  // The grid keeps a last empty line, as the window's does.
  if (r->Rows() == r->FixedRows()) r->SetRows(r->FixedRows() + 1);
  return r;
}

// The stock a line's count is compared with: of its lot for a lot line, else of the article;
// for a change, less what the stored voucher posted for it.
vb::Currency StockDeLinea(const grid::FlexGrid& g, long f, const DatosComprobante& d,
                          bool esModificacion) {
  const QString articulo = g.TextMatrix(f, col::Articulo);
  if (!CuentaPorLote(g, f)) {
    vb::Currency stock = vb::Currency::fromDouble(vgrid::obtnerStock(articulo, d.IdDeposito));
    if (esModificacion) stock -= Grabado(d, articulo.trimmed());
    return stock;
  }
  const QString lote = LoteDeLinea(g, f);
  vb::Currency stock = StockPorLote(d, articulo).value(lote.toUpper());
  if (esModificacion) stock -= Grabado(d, articulo.trimmed(), lote);
  return stock;
}

void AjustaLinea(grid::FlexGrid& g, long f, const DatosComprobante& d, bool esModificacion) {
  const Dll_Utiles& u = gUtiles();
  const vb::Currency stock = StockDeLinea(g, f, d, esModificacion);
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
  if (CuentaPorLote(g, f))
    g.SetTextMatrix(f, col::NroSerie, QStringLiteral("|") + diferencia + QStringLiteral("|"));
}

}  // namespace

std::unique_ptr<grid::FlexGrid> PreparaAjusteSI(const grid::FlexGrid& grilla,
                                                const DatosComprobante& d, bool esModificacion,
                                                const std::function<void(const QString&)>& aviso) {
  std::unique_ptr<grid::FlexGrid> g = PorLote(grilla, d);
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
