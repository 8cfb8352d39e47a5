/*
 * Builds the lines of an article selection in a grid, from a picked code or a typed one, and saves
 * and restores them. InsertaEnSeleccion reads the article itself and appends a line, while
 * LlenaLineaTipeada lets ExisteArticulo resolve the text and fills the row it is given. Both hand
 * the open recordset to EscribeDatosArticulo, then write further columns after it. The grid is the
 * only state they work on, and its row 0 is never treated as a line. StockDeLinea reads code,
 * deposit and unit back from the row, so those cells must be written before it is called.
 */
#include "articles/query/Seleccion.h"

#include "articles/query/Carrito.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "stock/SaldosStock.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilListas.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/entry/LineaArticulo.h"

namespace col = stock::col;

namespace consulta {

namespace {

constexpr long kColStock = 34;
constexpr long kColMarca = 62;
constexpr long kColPresentacion = 63;
constexpr long kColUnidadBase = 70;
constexpr long kColPuntoPedido = 74;
constexpr long kColPuntoMaximo = 75;
constexpr long kColDepositoCopia = 76;
constexpr long kColCantidadCopia = 77;
constexpr long kColCodigoProveedor = 78;

QString campo(const ado::RecordsetPtr& a, const char* c) {
  return gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(c)));
}

QString importe(const QString& valor) {
  return FmtMoneda(valor, int(vb::Val(Cfg(QStringLiteral("CantidadDecimales")))), false);
}

// The row's last line when it is empty, else a new one at the end.
long filaLibre(grid::FlexGrid& g) {
  long f = g.Rows() - 1;
  // With only row 0 present f is 0, which must not be reused, so a row is added. With 3 rows, a
  // blank code in row 2 gives 2; a filled one grows the grid to 4 rows and gives 3.
  if (f < 1 || !g.TextMatrix(f, kColCodigo).trimmed().isEmpty()) {
    g.SetRows(g.Rows() + 1);
    f = g.Rows() - 1;
  }
  return f;
}

}  // namespace

bool InsertaEnSeleccion(grid::FlexGrid& g, const QString& codigo, const QString& cantidad,
                        const QString& unidad) {
  const QString buscado = codigo.trimmed();
  if (buscado.isEmpty()) return false;
  ado::ConnectionPtr cn = gDB().gCnn;
  // FormateaCodigo right-aligns a numeric code to 25 characters, as the table stores it, so 101 is
  // sought behind 22 blanks. The code travels as a bound value, never inside the SQL text.
  ado::RecordsetPtr a = EjecutaConValores(
      cn,
      gDB().SS_TSinonimos(
          QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ?")),
      {gUtiles().FormateaCodigo(buscado, 25)});
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
  // State 0 is a closed recordset, which must be tested before EOF. The grid has not been touched
  // yet, so a refusal leaves it as it was.
  if (a->State() == 0 || a->EOF()) return false;
  const long f = filaLibre(g);
  g.SetTextMatrix(f, kColCodigo, campo(a, "IdArticulo").trimmed());
  g.SetTextMatrix(f, kColDescripcion, campo(a, "Descripcion").trimmed());
  // Comes before the lot flag, unit and quantity, so that those win over whatever this call puts
  // in their columns.
  EscribeDatosArticulo(g, f, a);
  // An article picked from a list keeps its own lot flag and the unit of the panel.
  g.SetTextMatrix(f, col::PideLote, BanderaArticulo(a, "UsaLote"));
  g.SetTextMatrix(f, col::Unidad, unidad);
  g.SetTextMatrix(f, kColCantidad, gUtiles().ConvierteMoneda(cantidad).toString());
  g.SetRow(f);
  // Restores the empty last line. ReinsertaSeleccion relies on it to find the line just added at
  // Rows() - 2.
  g.SetRows(g.Rows() + 1);
  return true;
}

QString StockDeLinea(const grid::FlexGrid& g, long f, bool formateado) {
  const QString codigo = g.TextMatrix(f, kColCodigo).trimmed();
  vb::Currency stock;
  // Without a code no query is made and stock keeps its initial zero.
  if (!codigo.isEmpty())
    ControlStock(g.TextMatrix(f, col::Deposito), codigo, g.TextMatrix(f, col::Unidad).trimmed(),
                 stock);
  return formateado ? importe(stock.toString()) : stock.toString();
}

void EspecialPDV(grid::FlexGrid& g, double CantidadEsp) {
  if (CantidadEsp != 0) g.SetTextMatrix(g.Row(), kColCantidad, vb::CStr(CantidadEsp));
}

// Every refusal returns its message. A blank or unknown code also clears the row from column 1 on,
// leaving column 0 as typed.
QString LlenaLineaTipeada(grid::FlexGrid& g, long f, QString& codigo) {
  if (codigo.trimmed().isEmpty()) {
    LimpiaFilaDesdeColumna(g, f, 1);
    return QString();
  }
  ado::RecordsetPtr a;
  vb::Currency cantidad, precio;
  QString lote, descripcion, udBase;
  bool lector = false;
  int estado = 0;
  if (!ExisteArticulo(codigo, a, true, lector, descripcion, QString(), udBase, QString(), cantidad,
                      precio, lote, QString(), estado)) {
    LimpiaFilaDesdeColumna(g, f, 1);
    return QStringLiteral("El Código Informado no es Correcto");
  }
  g.SetTextMatrix(f, kColCodigo, campo(a, "IdArticulo").trimmed());
  codigo = campo(a, "IdArticulo").trimmed();
  if (stock::Bandera(campo(a, "Suspendido")))
    return QStringLiteral("El Artículo fue dado de baja!!!");
  // ExisteArticulo may bring back a quantity and a price along with the article. A zero means
  // none, and the cell keeps what it had.
  if (cantidad != vb::Currency()) g.SetTextMatrix(f, kColCantidad, cantidad.toString());
  if (precio != vb::Currency()) g.SetTextMatrix(f, col::Importe, importe(precio.toString()));
  g.SetTextMatrix(f, kColDescripcion, campo(a, "Descripcion").trimmed());
  g.SetTextMatrix(f, kColPresentacion, campo(a, "Presentacion").trimmed());
  g.SetTextMatrix(f, kColMarca, DescripcionTipoArticulo(campo(a, "idTipo").trimmed()));
  // The unit found with the code wins; the article's own IdUnidad stands in when that is blank.
  // The next column is written only in the first case.
  const QString base = udBase.trimmed().isEmpty() ? campo(a, "IdUnidad") : udBase;
  g.SetTextMatrix(f, col::IdUnidadBase, base);
  if (!udBase.trimmed().isEmpty()) g.SetTextMatrix(f, kColUnidadBase, udBase);
  g.SetTextMatrix(f, col::Costo, campo(a, "Costo").trimmed());
  EscribeDatosArticulo(g, f, a);
  g.SetTextMatrix(f, kColCodigoProveedor, campo(a, "CodigoArtProveedor"));
  if (g.TextMatrix(f, kColCantidad).trimmed().isEmpty())
    g.SetTextMatrix(f, kColCantidad, QStringLiteral("1"));
  // Copied after the default of 1 is applied, so the copy is not left blank. The deposit's copy
  // further down waits for its default in the same way.
  g.SetTextMatrix(f, kColCantidadCopia, g.TextMatrix(f, kColCantidad));
  if (g.TextMatrix(f, col::Deposito).trimmed().isEmpty())
    g.SetTextMatrix(f, col::Deposito,
                    gUtiles().FormateaCodigo(Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4));
  g.SetTextMatrix(
      f, kColPuntoMaximo,
      vb::CStr(gUtiles().ConvierteDoble(a->Fields(QStringLiteral("PuntoMaximo")).Value())));
  g.SetTextMatrix(
      f, kColPuntoPedido,
      vb::CStr(gUtiles().ConvierteDoble(a->Fields(QStringLiteral("PuntoPedido")).Value())));
  g.SetTextMatrix(f, kColDepositoCopia, g.TextMatrix(f, col::Deposito));
  // Last, because the stock is worked out from the code, deposit and unit now in the row.
  g.SetTextMatrix(f, kColStock, StockDeLinea(g, f, true));
  return QString();
}

Guardadas GuardaSeleccion(const grid::FlexGrid& g) {
  Guardadas r;
  // A code of blanks alone passes this test, but InsertaEnSeleccion refuses it when the lines are
  // put back.
  for (long f = 1; f < g.Rows(); ++f)
    if (!g.TextMatrix(f, kColCodigo).isEmpty())
      r.push_back({g.TextMatrix(f, kColCodigo), g.TextMatrix(f, kColCantidad),
                   g.TextMatrix(f, col::Unidad)});
  return r;
}

void ReinsertaSeleccion(grid::FlexGrid& g, const Guardadas& guardadas) {
  for (const LineaGuardada& l : guardadas) {
    // An article that can no longer be found is skipped, and the rest are still added.
    if (!InsertaEnSeleccion(g, l.codigo, l.cantidad, l.unidad)) continue;
    // The kept text, decimals and all, not its conversion.
    g.SetTextMatrix(g.Rows() - 2, kColCantidad, l.cantidad);
  }
}

}  // namespace consulta
