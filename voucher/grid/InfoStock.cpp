/*
 * Works out the stock figures of a grid line and turns them into cell texts, a colour and the
 * texts of the bar. CargaMinimoMaximo writes limits, available stock and converted quantity into
 * the current row; LeeFilaInfoStock later copies the row's cells, and MuestraInfoStock builds the
 * bar from that copy without touching the grid. AnticipaMinimoMaximo can read the limits of many
 * articles beforehand into one shared set, which CargaMinimoMaximo uses while the same read pass
 * lasts and nothing has been written. The colour functions act on the current cell, so row and
 * column must be set before the call.
 */
#include "voucher/grid/InfoStock.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/ado/ReadMemory.h"
#include "platform/grid/FlexGrid.h"
#include "platform/tsql/Collation.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Columnas.h"

#include <QHash>

#include <optional>

namespace vgrid {

namespace {

vb::Currency Celda(const grid::FlexGrid& g, long r, long c) {
  return stock::Moneda(g.TextMatrix(r, c));
}

QString Sql(const QString& v) { return stock::Texto(v); }

// Blank as trimmed() tells, without making the trimmed text.
bool Blanco(const QString& t) { return QStringView(t).trimmed().isEmpty(); }

// A blank stock unit counts as no difference, and neither case nor outer blanks matter: "un "
// equals "UN".
bool DistintaUnidadBase(const grid::FlexGrid& g, long r) {
  const QString base = g.TextMatrix(r, col::IdUnidadBase), unidad = g.TextMatrix(r, col::Unidad);
  const QStringView b = QStringView(base).trimmed();
  return !b.isEmpty() && b.compare(QStringView(unidad).trimmed(), Qt::CaseInsensitive) != 0;
}

// The quantity by the coefficient's operator; a "/" by 0 keeps the quantity.
vb::Currency Convierte(vb::Currency cantidad, vb::Currency c, const QString& op) {
  // Anything but "*" divides, so callers settle the operator beforehand. With coefficient 6, a
  // quantity of 12 gives 72 by "*" and 2 by "/".
  if (op == QLatin1String("*")) return c * cantidad;
  if (c == vb::Currency(0)) return cantidad;
  return cantidad / c;
}

// The colour goes to the cell that is current on entry; afterwards the current column is
// col::Articulo. A caller that must keep its column saves and restores it, as CargaMinimoMaximo
// does.
void Pinta(grid::FlexGrid& g, int nivel, const ColoresStock& colores) {
  g.SetCellBackColor(colores.De(nivel));
  g.SetCol(col::Articulo);
}

// With hallada false this means that the article is known to have no row, unlike the nullopt of
// LimitesAnticipados, which means that the database must be asked.
struct LimitesFila {
  bool hallada = false;
  QVariant minimo, maximo;
  QString articulo;  // as stored
  int veces = 0;     // rows whose codes compare the same: the database decides then
};

struct Limites {
  // The write count at the time of reading; once it differs, the set is no longer used.
  quint64 generacion = 0;
  QString deposito;
  // Used as a set: the keys matter, the bool does not. It tells an article asked for without
  // result from one never asked for.
  QHash<QString, bool> pedidos;       // the articles' stored forms
  QHash<QString, LimitesFila> filas;  // by the code without case or trailing blanks
};

std::optional<Limites>& gLimites() {
  static std::optional<Limites> l;
  return l;
}

// The row the query of the article at the warehouse would read, when that is certain.
std::optional<LimitesFila> LimitesAnticipados(const QString& articulo, const QString& deposito) {
  const std::optional<Limites>& l = gLimites();
  if (!l || !ado::ReadMemory::Active() || l->generacion != ado::ReadMemory::WriteGeneration() ||
      deposito != l->deposito || !l->pedidos.contains(articulo))
    return std::nullopt;
  const auto f = l->filas.constFind(tsql::equalityKey(articulo));
  // The article was asked for and no row came back, so the answer is certain and needs no query.
  if (f == l->filas.cend()) return LimitesFila{};
  // Codes such as "ab1" and "AB1" share one key. Whether the database would take them as equal is
  // not decided here, so two rows, or a stored form other than the one asked for, send the caller
  // to the query.
  if (f->veces != 1 || f->articulo != articulo) return std::nullopt;
  return *f;
}

}  // namespace

void AnticipaMinimoMaximo(const QString& deposito, const QStringList& articulos) {
  std::optional<Limites>& l = gLimites();
  // Emptied before the early exits, so that no return leaves the limits of an earlier call behind.
  l.reset();
  const Dll_Utiles& u = gUtiles();
  const QString w = u.FormateaCodigo(deposito, 4);
  if (!ado::ReadMemory::Active() || Blanco(w)) return;
  Limites nuevo;
  // Taken before the query, so a write that happens in between makes the set out of date instead
  // of passing unnoticed.
  nuevo.generacion = ado::ReadMemory::WriteGeneration();
  nuevo.deposito = w;
  QString lista;
  for (const QString& articulo : articulos) {
    // The same width of 25 as in CargaMinimoMaximo; with another form the lookup would not find
    // the code in pedidos.
    const QString a = u.FormateaCodigo(articulo, 25);
    if (Blanco(a) || nuevo.pedidos.contains(a)) continue;
    nuevo.pedidos.insert(a, true);
    if (!lista.isEmpty()) lista += QLatin1String(", ");
    stock::AgregaTexto(lista, a);
  }
  if (lista.isEmpty()) return;
  const ado::ReadMemory::NotKept adelanto;
  ado::RecordsetPtr rs;
  try {
    rs = stock::Consulta(
        QStringLiteral("SELECT IdArticulo, Minimo, Maximo FROM V_TA_DEPOSITO_MM with(nolock) "
                       "WHERE IdArticulo IN (") +
        lista + QStringLiteral(") AND IdDeposito = ") + Sql(w));
  } catch (const stock::ErrorInformado&) {
    return;  // each line asks for its own
  }
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString a = rs->Fields(0).Value().toString();
    LimitesFila& f = nuevo.filas[tsql::equalityKey(a)];
    // The first row sets the values with veces 0 and the increment makes it 1. A second row with
    // the same key just raises it to 2, which LimitesAnticipados rejects.
    if (f.veces == 0) f = LimitesFila{true, rs->Fields(1).Value(), rs->Fields(2).Value(), a, 0};
    ++f.veces;
  }
  // Published only after the last row: an error while reading leaves the shared set empty, not
  // half filled.
  l = std::move(nuevo);
}

ColoresStock ColoresStock::Lee() {
  ColoresStock c;
  for (int i = 0; i < 4; ++i)
    c.nivel[i] = qint64(gUtiles().ConvierteDoble(Cfg(QStringLiteral("Stk_Nivel%1").arg(i + 1))));
  return c;
}

// Levels count from 1 and the array from 0, so level 3 reads nivel[2]. A level outside 1 to 4 gets
// white, like a colour of 0.
qint64 ColoresStock::De(int n) const {
  const qint64 color = n >= 1 && n <= 4 ? nivel[n - 1] : 0;
  return color == 0 ? 0xFFFFFF : color;
}

namespace {

// The pointer leads into f and is valid as long as f is; nullptr marks a column the bar does not
// use.
QString* CampoInfoStock(FilaInfoStock& f, long columna) {
  switch (columna) {
    case col::Presentacion:
      return &f.presentacion;
    case col::Marca:
      return &f.marca;
    case col::PuntoPedido:
      return &f.puntoPedido;
    case col::PuntoMaximo:
      return &f.puntoMaximo;
    case col::StockDisponible:
      return &f.disponible;
    case col::IdUnidadBase:
      return &f.unidadBase;
    case col::Unidad:
      return &f.unidad;
    case col::Coeficiente:
      return &f.coeficiente;
    case col::CantidadUD:
      return &f.cantidadUD;
    case col::BultosDeposito:
      return &f.bultosDeposito;
    default:
      return nullptr;
  }
}

}  // namespace

FilaInfoStock LeeFilaInfoStock(const grid::FlexGrid& g, bool usaStockUdKg) {
  FilaInfoStock f;
  const long r = g.Row();
  // The header row, a row outside the grid or a grid with too few columns gives a copy with valida
  // false, from which MuestraInfoStock makes four empty texts.
  if (r < 1 || r >= g.Rows() || g.Cols() <= col::CodigoArtProveedor) return f;
  f.valida = true;
  f.usaStockUdKg = usaStockUdKg;
  // one pass over the row's texts: the bar reads the row at every move of the current cell
  g.ForEachText(r, [&f](long c, const QString& t) {
    if (QString* campo = CampoInfoStock(f, c)) *campo = t;
  });
  return f;
}

InfoStock MuestraInfoStock(const FilaInfoStock& f) {
  InfoStock i;
  if (!f.valida) return i;
  i.presentacion = f.presentacion;
  i.marca = f.marca;
  const vb::Currency m = stock::Moneda(f.puntoPedido);
  const vb::Currency M = stock::Moneda(f.puntoMaximo);
  const vb::Currency d = stock::Moneda(f.disponible);
  const QString base = f.unidadBase.trimmed();
  const bool distinta =
      !base.isEmpty() &&
      QStringView(base).compare(QStringView(f.unidad).trimmed(), Qt::CaseInsensitive) != 0;
  if (distinta && stock::Moneda(f.coeficiente) > vb::Currency(0))
    i.mensaje = QStringLiteral("(Equiv. ") + f.cantidadUD.trimmed() + QLatin1Char(' ') + base +
                QLatin1Char(')');
  // Minimum 5 and maximum 20 add " Stock Minimo/Maximo = 5/20"; an available stock of 25 then also
  // adds " Supera el Maximo = 20". A maximum of 0 means that there is none to exceed.
  if (m + M > vb::Currency(0))
    i.mensaje = i.mensaje.trimmed() + QStringLiteral(" Stock Minimo/Maximo = ") + m.toString() +
                QLatin1Char('/') + M.toString();
  if (M > vb::Currency(0) && d > M)
    i.mensaje = i.mensaje.trimmed() + QStringLiteral(" Supera el Maximo = ") + M.toString();
  if (f.usaStockUdKg) {
    i.stock = QStringLiteral(" Stock: ") + f.disponible + QLatin1Char(' ') + base;
    if (stock::Moneda(f.bultosDeposito) != vb::Currency(0))
      i.stock += QStringLiteral(" /  Stock: ") + f.bultosDeposito + QStringLiteral(" BL");
  } else {
    // written into one string: the bar's stock is worked out for every line entered
    const QStringView unidad = QStringView(f.unidad).trimmed();
    // The 10 is the nine characters of the heading plus the blank before the unit.
    i.stock.reserve(10 + f.disponible.size() + unidad.size());
    i.stock += QLatin1String(" Stock:  ");
    i.stock += f.disponible;
    i.stock += QLatin1Char(' ');
    i.stock += unidad;
  }
  return i;
}

InfoStock MuestraInfoStock(const grid::FlexGrid& g, bool usaStockUdKg) {
  return MuestraInfoStock(LeeFilaInfoStock(g, usaStockUdKg));
}

// Minimum 0 with stock 5 gives 1; minimum 5 gives 2 with stock 8, 3 with stock 3, and 4 with stock
// 5. Level 4 also takes the remaining cases, such as both at 0.
int NivelStock(vb::Currency m, vb::Currency d) {
  const vb::Currency cero;
  if (m == cero && d > cero) return 1;
  if (m > cero && d > m) return 2;
  if (m > cero && d < m) return 3;
  return 4;
}

void CargaMinimoMaximo(grid::FlexGrid& g, bool saltaConsulta, const QString& depositoCabecera,
                       const ColoresStock& colores) {
  // Kept because Pinta moves the current column; it is put back at the end, also for a line
  // without article.
  const long columna = g.Col();
  const long r = g.Row();
  const Dll_Utiles& u = gUtiles();
  const QString a = u.FormateaCodigo(g.TextMatrix(r, col::Articulo), 25);
  QString w = u.FormateaCodigo(g.TextMatrix(r, col::Deposito), 4);
  // The line's warehouse comes first, then the header's, then 1, written in the four-character
  // form of the codes.
  if (Blanco(w)) w = u.FormateaCodigo(depositoCabecera, 4);
  if (Blanco(w)) w = QStringLiteral("   1");
  if (!Blanco(a)) {
    // With saltaConsulta both stay 0, so NivelStock gives level 4 and the stock and limit cells
    // are left alone.
    vb::Currency minimo, disponible;
    if (!saltaConsulta) {
      // The available stock keeps its decimals: a rounded figure would hide a shortfall.
      disponible = Celda(g, r, col::StockDisponible);
      vb::Currency maximo;
      if (const std::optional<LimitesFila> l = LimitesAnticipados(a, w)) {
        if (l->hallada)
          minimo = u.ConvierteMoneda(l->minimo), maximo = u.ConvierteMoneda(l->maximo);
      } else {
        ado::RecordsetPtr rs = stock::Consulta(
            QStringLiteral("SELECT Minimo, Maximo FROM V_TA_DEPOSITO_MM with(nolock) WHERE "
                           "IdArticulo = ") +
            Sql(a) + QStringLiteral(" AND IdDeposito = ") + Sql(w));
        if (!rs->EOF()) {
          minimo = u.ConvierteMoneda(rs->Fields(QStringLiteral("Minimo")).Value());
          maximo = u.ConvierteMoneda(rs->Fields(QStringLiteral("Maximo")).Value());
        }
      }
      if (maximo > vb::Currency(0)) g.SetTextMatrix(r, col::PuntoMaximo, maximo.toString());
      if (minimo > vb::Currency(0)) g.SetTextMatrix(r, col::PuntoPedido, minimo.toString());
      g.SetTextMatrix(r, col::StockDisponible, disponible.toString());
    }
    const vb::Currency cantidad = Celda(g, r, col::Cantidad);
    // The quantity goes over unchanged when the units agree or the operator is neither "*" nor
    // "/".
    vb::Currency enBase = cantidad;
    const QString unidad = g.TextMatrix(r, col::Unidad), base = g.TextMatrix(r, col::IdUnidadBase);
    if (unidad != base && QStringView(unidad).trimmed() != QStringView(base).trimmed() &&
        u.FormateaCodigo(unidad, 4) != u.FormateaCodigo(base, 4)) {
      const QString op = g.TextMatrix(r, col::TipoCoeficiente).trimmed();
      if (op == QLatin1String("*") || op == QLatin1String("/"))
        enBase = Convierte(cantidad, Celda(g, r, col::Coeficiente), op);
    }
    g.SetTextMatrix(r, col::CantidadUD, enBase.toString());
    Pinta(g, NivelStock(minimo, disponible), colores);
  }
  g.SetCol(columna);
}

// Any operator but "*" divides here, whereas CargaMinimoMaximo then keeps the quantity. A quantity
// of 10 with coefficient 4 gives 2.5. An error is swallowed and ends the update without a message.
void MuestraMarca(grid::FlexGrid& g) {
  vb::IgnoreErrors([&] {
    const long r = g.Row();
    const vb::Currency c = Celda(g, r, col::Coeficiente);
    if (DistintaUnidadBase(g, r) && c > vb::Currency(0)) {
      const QString op = g.TextMatrix(r, col::TipoCoeficiente).trimmed();
      g.SetTextMatrix(r, col::CantidadUD,
                      Convierte(Celda(g, r, col::Cantidad), c,
                                op == QLatin1String("*") ? op : QStringLiteral("/"))
                          .toString());
    } else {
      g.SetTextMatrix(r, col::CantidadUD, g.TextMatrix(r, col::Cantidad));
    }
  });
}

// Both queries share one FROM and WHERE, so stock and reorder point come from the same selection.
// The warehouse is the line's own, without the fallback to the header, and the current column ends
// at col::Articulo.
void PintaPuntoPedido(grid::FlexGrid& g, const ColoresStock& colores) {
  const long r = g.Row();
  if (g.TextMatrix(r, col::Articulo).trimmed().isEmpty()) return;
  const Dll_Utiles& u = gUtiles();
  const QString donde = QStringLiteral(" FROM STK_MA_ARTICULOS with(nolock) WHERE Idarticulo = ") +
                        Sql(u.FormateaCodigo(g.TextMatrix(r, col::Articulo), 25)) +
                        QStringLiteral(" AND deposito = ") +
                        Sql(u.FormateaCodigo(g.TextMatrix(r, col::Deposito), 4));
  const vb::Currency s =
      u.ConvierteMoneda(stock::PrimerValor(QStringLiteral("SELECT Stock") + donde));
  const vb::Currency p =
      u.ConvierteMoneda(stock::PrimerValor(QStringLiteral("SELECT PuntoPedido") + donde));
  Pinta(g, NivelStock(p, s), colores);
}

double obtnerStock(const QString& codigo, const QString& Deposito) {
  const Dll_Utiles& u = gUtiles();
  QString sql = QStringLiteral(
                    "SELECT SUM(STOCK) AS Stock FROM STK_MA_ARTICULOS with(nolock) "
                    "WHERE IDARTICULO = ") +
                Sql(u.FormateaCodigo(codigo, 25));
  if (!Deposito.trimmed().isEmpty())
    sql += QStringLiteral(" AND DEPOSITO = ") + Sql(u.FormateaCodigo(Deposito.trimmed(), 4));
  // With GROUP BY, an article without rows returns no row at all, which the EOF test turns into 0;
  // a plain SUM would return one row holding NULL.
  sql += QStringLiteral(" GROUP BY IDARTICULO");
  ado::RecordsetPtr rs = stock::Consulta(sql);
  if (rs->EOF()) return 0;
  return u.ConvierteDoble(u.ObtieneValorCampo(rs->Fields(QStringLiteral("Stock"))));
}

}  // namespace vgrid
