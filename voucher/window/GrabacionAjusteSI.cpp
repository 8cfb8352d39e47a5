#include "voucher/window/GrabacionAjusteSI.h"

#include "data/DB_Dll.h"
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

// The stored voucher's own rows of the article in the header's warehouse (in all of them
// when blank).
QString DelComprobante(const DatosComprobante& d, const QString& articulo) {
  QString sql =
      QStringLiteral(" FROM ZX_ALMACEN with(nolock) WHERE TC = ") + stock::Texto(d.TC) +
      QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
      QStringLiteral(" AND IDCOMPLEMENTO = 0 AND ISNULL(Anulado, 0) = 0 AND LTRIM(IDARTICULO) = ") +
      stock::Texto(articulo);
  if (!d.IdDeposito.isEmpty())
    sql += QStringLiteral(" AND IdDeposito = ") + stock::Texto(stock::Codigo(d.IdDeposito));
  return sql;
}

// What the stored voucher posted for the article in the warehouse, in the stock unit: the
// sum of its rows (a line with lots has several), 0 when it has none.
vb::Currency Grabado(const DatosComprobante& d, const QString& articulo) {
  return gUtiles().ConvierteMoneda(stock::PrimerValor(
      QStringLiteral("SELECT SUM(ISNULL(CantidadUD, Cantidad))") + DelComprobante(d, articulo)));
}

// The stock of each lot of the article in the warehouse, less what the stored voucher posted
// for it when the save replaces those rows.
QMap<QString, vb::Currency> StockPorLote(const DatosComprobante& d, const QString& articulo,
                                         bool esModificacion) {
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
  if (!esModificacion) return r;
  sql = QStringLiteral("SELECT LTRIM(RTRIM(NroLote)), SUM(ISNULL(CantidadUD, Cantidad))") +
        DelComprobante(d, articulo) +
        QStringLiteral(
            " AND ISNULL(LTRIM(RTRIM(NroLote)), '') <> '' GROUP BY "
            "LTRIM(RTRIM(NroLote))");
  for (ado::RecordsetPtr rs = stock::Consulta(sql); !rs->EOF(); rs->MoveNext())
    r[u.ObtieneValorCampo(rs->Fields(0)).toUpper()] -=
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

struct Conteo {
  QString lote;  // as the line wrote it
  vb::Currency cantidad;
};

// The counts of a lot line, in the line's unit: the lot list of column 24 with the quantities
// of column 25; a perishable line is one lot, the whole column 24, of the line's quantity.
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
    r.append({lote.trimmed(), c});
  }
  return r;
}

// Whether the line is in another unit than the article's stock unit.
bool EnOtraUnidad(const grid::FlexGrid& g, long f) {
  const QString base = g.TextMatrix(f, col::IdUnidadBase).trimmed();
  return !base.isEmpty() && base != g.TextMatrix(f, col::Unidad).trimmed() &&
         gUtiles().ConvierteMoneda(g.TextMatrix(f, col::Coeficiente)) > vb::Currency();
}

// The line in the stock unit; the factor that turns its own quantities into that unit.
vb::Currency PasaAUnidadBase(grid::FlexGrid& g, long f) {
  if (!EnOtraUnidad(g, f)) return vb::Currency(1);
  const Dll_Utiles& u = gUtiles();
  const vb::Currency linea = u.ConvierteMoneda(g.TextMatrix(f, col::Cantidad));
  const vb::Currency enBase = u.ConvierteMoneda(g.TextMatrix(f, col::CantidadUD));
  // The count is compared in the stock unit.
  g.SetTextMatrix(f, col::Cantidad, g.TextMatrix(f, col::CantidadUD).trimmed());
  g.SetTextMatrix(f, col::CantidadUD, g.TextMatrix(f, col::CantidadUD).trimmed());
  g.SetTextMatrix(f, col::Unidad, g.TextMatrix(f, col::IdUnidadBase).trimmed());
  return linea == vb::Currency() ? vb::Currency(1) : enBase / linea;
}

void PonDiferencia(grid::FlexGrid& g, long f, vb::Currency conteo, vb::Currency diferencia) {
  g.SetTextMatrix(f, col::Posicion, conteo.toString());
  g.SetTextMatrix(f, col::Cantidad, diferencia.toString());
  g.SetTextMatrix(f, col::CantidadUD, diferencia.toString());
}

void AjustaLinea(grid::FlexGrid& g, long f, const DatosComprobante& d, bool esModificacion) {
  const QString articulo = g.TextMatrix(f, col::Articulo);
  vb::Currency stock = vb::Currency::fromDouble(vgrid::obtnerStock(articulo, d.IdDeposito));
  if (esModificacion) stock -= Grabado(d, articulo.trimmed());
  PasaAUnidadBase(g, f);
  const vb::Currency conteo = gUtiles().ConvierteMoneda(g.TextMatrix(f, col::Cantidad));
  PonDiferencia(g, f, conteo, conteo - stock);
}

// A lot line becomes one line per lot whose count differs from its stock, each with its own
// difference, and one per lot of the warehouse that was not counted, which goes to zero: so
// every lot, and the article, end at the count. The lines are appended to destino.
void AjustaLineaPorLote(grid::FlexGrid& g, long f, const DatosComprobante& d, bool esModificacion,
                        grid::FlexGrid& destino) {
  const QList<Conteo> conteos = Conteos(g, f);
  const vb::Currency factor = PasaAUnidadBase(g, f);
  QMap<QString, vb::Currency> stock =
      StockPorLote(d, g.TextMatrix(f, col::Articulo).trimmed(), esModificacion);
  QList<Conteo> ajustes;
  QMap<QString, vb::Currency> contado;
  for (const Conteo& c : conteos) contado[c.lote.toUpper()] += c.cantidad * factor;
  for (const Conteo& c : conteos) {
    const QString clave = c.lote.toUpper();
    if (!contado.contains(clave)) continue;  // a lot listed twice counts once, summed
    ajustes.append({c.lote, contado.take(clave)});
  }
  for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
    bool listado = false;
    for (const Conteo& a : ajustes) listado = listado || a.lote.toUpper() == it.key();
    if (!listado) ajustes.append({it.key(), vb::Currency()});
  }
  bool alguna = false;
  for (const Conteo& a : ajustes) {
    const vb::Currency diferencia = a.cantidad - stock.value(a.lote.toUpper());
    if (diferencia == vb::Currency()) continue;
    const long n = destino.Rows();
    destino.SetRows(n + 1);
    for (long k = 0; k < g.Cols(); ++k) destino.SetTextMatrix(n, k, g.TextMatrix(f, k));
    PonDiferencia(destino, n, a.cantidad, diferencia);
    destino.SetTextMatrix(n, col::NroLote,
                          QStringLiteral("|") + a.lote + kPar + QStringLiteral("|"));
    destino.SetTextMatrix(n, col::NroSerie,
                          QStringLiteral("|") + diferencia.toString() + QStringLiteral("|"));
    destino.SetTextMatrix(n, col::EsPerecedero, QStringLiteral("0"));
    alguna = true;
  }
  // Every lot already at its count: the line posts nothing.
  if (!alguna) {
    const long n = destino.Rows();
    destino.SetRows(n + 1);
    for (long k = 0; k < g.Cols(); ++k) destino.SetTextMatrix(n, k, g.TextMatrix(f, k));
    vb::Currency total;
    for (const Conteo& c : conteos) total += c.cantidad * factor;
    PonDiferencia(destino, n, total, vb::Currency());
  }
}

}  // namespace

std::unique_ptr<grid::FlexGrid> PreparaAjusteSI(const grid::FlexGrid& grilla,
                                                const DatosComprobante& d, bool esModificacion,
                                                const std::function<void(const QString&)>& aviso) {
  std::unique_ptr<grid::FlexGrid> g = Copia(grilla);
  auto r = std::make_unique<grid::FlexGrid>();
  r->SetCols(g->Cols());
  r->SetRows(g->FixedRows());
  r->SetFixedRows(g->FixedRows());
  for (long f = 0; f < g->FixedRows(); ++f)
    for (long k = 0; k < g->Cols(); ++k) r->SetTextMatrix(f, k, g->TextMatrix(f, k));
  for (long f = g->FixedRows(); f < g->Rows(); ++f) {
    if (g->TextMatrix(f, col::Articulo).trimmed().isEmpty()) continue;
    if (CuentaPorLote(*g, f)) {
      AjustaLineaPorLote(*g, f, d, esModificacion, *r);
    } else {
      AjustaLinea(*g, f, d, esModificacion);
      const long n = r->Rows();
      r->SetRows(n + 1);
      for (long k = 0; k < g->Cols(); ++k) r->SetTextMatrix(n, k, g->TextMatrix(f, k));
    }
    QCoreApplication::processEvents();
    aviso(QStringLiteral("PREPARANDO AJUSTE SEGUN SI... ESPERE POR FAVOR...") +
          g->TextMatrix(f, col::Articulo).trimmed());
  }
  // The grid keeps a last empty line, as the window's does.
  if (r->Rows() == r->FixedRows()) r->SetRows(r->FixedRows() + 1);
  return r;
}

}  // namespace vwin
