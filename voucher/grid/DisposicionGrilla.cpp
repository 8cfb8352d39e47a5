/*
 * Lays out up to four grids of a voucher: size, headers and column widths, according to the
 * voucher type, its system and the options in AjustesDisposicion. InicializaGrids looks up the
 * system, decides whether amounts are hidden and then lays out the grids it was given. The line
 * grid goes through three passes whose order matters, because later ones read widths set by
 * earlier ones and overwrite some of their columns. Many columns get width 0: they are hidden from
 * the operator but still exist as cells of the line.
 */
#include "voucher/grid/DisposicionGrilla.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Columnas.h"

#include <initializer_list>

namespace vgrid {

namespace {

// A value with blanks is not "SI" (only the purchase discount is trimmed first).
bool EsSi(const QString& clave, bool recorta = false) {
  const QString v = Cfg(clave);
  return (recorta ? v.trimmed() : v).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Compares the whole text without regard to case but does not trim, so callers pass a trimmed
// type: "fc" matches "FC", "FC " does not.
bool EsTipo(const QString& tipo, std::initializer_list<const char*> tipos) {
  for (const char* t : tipos)
    if (tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool EsSistema(const QString& sistema, const char* nombre) {
  return sistema.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// One column's width and header at once.
struct Columna {
  grid::FlexGrid& g;
  // Narrowing a column by more than it has ends at 0, a hidden column, and never at a negative
  // width.
  void Ancho(long c, long twips) const { g.SetColWidth(c, qMax(0L, twips)); }
  void Titulo(long c, const QString& t) const { g.SetTextMatrix(0, c, t); }
  void Pon(long c, long twips, const QString& t) const { Ancho(c, twips), Titulo(c, t); }
  // Works from the column's present width, so that width must have been set before. Two calls add
  // up: 1500 with -100 and then -300 gives 1100.
  void Suma(long c, long twips) const { Ancho(c, g.ColWidth(c) + twips); }
  // Hides the columns but gives them a header. The names are read as Latin-1, so they should stay
  // plain ASCII.
  void Nombres(std::initializer_list<std::pair<long, const char*>> cols) const {
    for (const auto& [c, t] : cols) Pon(c, 0, QString::fromLatin1(t));
  }
  // Both ends are included, and a header given earlier in the range is wiped.
  void Blancos(long desde, long hasta) const {
    for (long c = desde; c <= hasta; ++c) Pon(c, 0, QString());
  }
};

void DisponeTareas(grid::FlexGrid& g, const MedidaTexto& m, const QString& tipo, bool sinImportes) {
  g.Clear();
  g.SetRows(2);
  g.SetCols(24);
  const Columna c{g};
  c.Pon(0, m.X(7), QStringLiteral("Codigo"));
  c.Pon(1, m.X(37), QStringLiteral("Descripcion"));
  g.SetColAlignment(1, grid::flexAlignLeftCenter);
  c.Pon(2, m.X(7), QStringLiteral("Cantidad"));
  c.Pon(3, m.X(11), QStringLiteral("Importe"));
  c.Pon(4, m.X(11), QStringLiteral("Total"));
  if (sinImportes) {
    // The description takes over the freed width, so the widths have to be read before the columns
    // are closed. It ends as X(37) plus twice X(11), and for OT also the X(7) of Cantidad; OP
    // keeps its quantity column.
    c.Suma(1, g.ColWidth(3) + g.ColWidth(4));
    c.Ancho(3, 0), c.Ancho(4, 0);
    if (EsTipo(tipo, {"OT"})) c.Suma(1, g.ColWidth(2)), c.Ancho(2, 0);
  }
  c.Nombres({{6, "ImporteSinIVA"},
             {7, "AuxObservAdic"},
             {5, "AuxEsExento"},
             {8, "AuxFechaInicio"},
             {9, "AuxFechaFin"},
             {10, "AuxIdTecnico"},
             {11, "CodigoOriginal"},
             {12, "AuxFechaREALInicio"},
             {13, "AuxFechaREALFin"},
             {14, "AuxCuentaContable"},
             {15, "Prioridad"},
             {16, "Usuario"},
             {23, "AuxTasaIVA"},
             {17, "AuxFhPresentacion"},
             {18, "AuxFhEmision"},
             {19, "AuxNroExp"},
             {20, "AuxFhEntrega"}});
}

void DisponeConceptos(grid::FlexGrid& g, const MedidaTexto& m, bool sinImportes) {
  g.Clear();
  g.SetRows(2);
  g.SetCols(7);
  const Columna c{g};
  c.Pon(0, m.X(52), QStringLiteral("Detalle"));
  g.SetColAlignment(0, grid::flexAlignLeftCenter);
  c.Pon(1, m.X(8), QStringLiteral("Importe S/Iva"));
  c.Pon(2, m.X(8), QStringLiteral("Importe"));
  c.Pon(3, 0, QStringLiteral("Cuenta"));
  // Detalle grows from X(52) by the two X(8) of the amounts, read before they go to 0.
  if (sinImportes) c.Suma(0, g.ColWidth(1) + g.ColWidth(2)), c.Ancho(1, 0), c.Ancho(2, 0);
  c.Pon(5, 0, QString());
  c.Pon(4, 0, QString());
}

void DisponeTotales(grid::FlexGrid& g, const MedidaTexto& m) {
  g.Clear();
  g.SetRows(5);
  g.SetCols(3);
  const Columna c{g};
  c.Pon(0, m.X(50), QStringLiteral("Descripcion"));
  g.SetColAlignment(0, grid::flexAlignLeftCenter);
  c.Pon(1, m.X(15), QStringLiteral("Cantidad ITEM'S"));
  c.Pon(2, m.X(10), QStringLiteral("Cantidad"));
}

bool SinImportes(const QString& tipo, const AjustesDisposicion& a) {
  // OP never shows amounts; OT hides them only when its option is on.
  return EsTipo(tipo, {"OP"}) || (EsTipo(tipo, {"OT"}) && a.noImportesEnOT);
}

void LimpiaYDimensiona(grid::FlexGrid& g) {
  g.SetCols(col::Columnas);
  // Cutting the grid to the header and one row drops the lines it held.
  g.SetRows(2);
  g.SetFixedRows(1);
  g.SetFixedCols(0);
  g.Clear();
  g.SetCurrentCell(1, 0);
  // With the repeat style a cell format reaches the whole selection; going back to single keeps
  // later formats to the current cell.
  g.SetFillStyle(grid::flexFillRepeat);
  g.SetCellAlignment(grid::flexAlignLeftTop);
  g.SetFillStyle(grid::flexFillSingle);
}

// Sub-steps 2 to 9: article, description, units, quantities and amounts.
void ColumnasPrincipales(const Columna& c, const MedidaTexto& m, const QString& tipo,
                         const QString& sistema, const AjustesDisposicion& a) {
  grid::FlexGrid& g = c.g;
  const bool esStock = EsSistema(sistema, "STOCK");
  const bool ventas = EsSistema(sistema, "VENTAS");
  // A blank option gives "Codigo"; " ARTICULOS " becomes "Articulos".
  const QString titulo0 = a.nombreArticulos.trimmed().isEmpty()
                              ? QStringLiteral("Codigo")
                              : TipoTitulo(a.nombreArticulos.trimmed());
  c.Pon(0, m.X(15), titulo0);
  g.SetColAlignment(0, grid::flexAlignLeftCenter);
  c.Pon(1, m.X(esStock ? 39 : 29), QStringLiteral("Descripcion"));
  g.SetColAlignment(1, grid::flexAlignLeftCenter);
  c.Pon(2, 0, QStringLiteral("Lista"));
  // The price list column gets X(4), which the code and description columns give up as X(1) and
  // X(3), so the row stays about as wide as before.
  if (ventas && a.listaPorItem) c.Suma(0, -m.X(1)), c.Suma(1, -m.X(3)), c.Ancho(2, m.X(4));
  c.Pon(5, m.X(4), QStringLiteral("UD"));
  c.Pon(7, 0, QStringLiteral("Imp. Lista"));
  c.Pon(13, 0, QStringLiteral("% Dto."));
  c.Pon(8, m.X(6), QStringLiteral("Cant."));
  c.Pon(11, 0, QString()), c.Pon(12, 0, QString());
  if (a.confirmaUDEquiv)
    c.Pon(11, m.X(7), QStringLiteral("UDEquiv")), c.Pon(12, m.X(9), QStringLiteral("Cant. Equiv"));
  // OT and PR never show the warehouse here, whatever the option says. The header is set even when
  // the column is hidden.
  const bool deposito = a.pideDeposito && !EsTipo(tipo, {"OT", "PR"});
  c.Pon(6, deposito ? m.X(4) : 0, QStringLiteral("Dep."));
  const bool entregado = EsTipo(tipo, {"FC", "FP", "RM"}) && a.entregadoMostrador;
  c.Pon(9, entregado ? m.X(8) : 0, QStringLiteral("Entregado"));
  c.Pon(17, m.X(11), QStringLiteral("Importe"));
  if (esStock) {
    c.Pon(14, 0, QString());
  } else {
    c.Pon(14, 0, QStringLiteral("% Dto."));
    // As with the price list, the X(5) for the discount comes from other columns: X(1) from the
    // amount, X(1) from the code and X(3) from the description.
    if ((ventas && a.descuentoVentas) || (EsSistema(sistema, "Compras") && a.descuentoCompras))
      c.Suma(17, -m.X(1)), c.Suma(0, -m.X(1)), c.Suma(1, -m.X(3)), c.Ancho(14, m.X(5));
  }
  c.Pon(18, 0, QStringLiteral("Total"));
  if (esStock)
    c.Pon(21, 0, QString());
  else
    c.Pon(21, m.X(10), QStringLiteral("TOTAL"));
  // Stands last in this pass because it adds up the final widths of 17, 18 and 21 before closing
  // them. Column 18 is already 0, so outside STOCK without a discount column the description gains
  // X(11) plus X(10).
  if (SinImportes(tipo, a)) {
    c.Suma(1, g.ColWidth(17) + g.ColWidth(18) + g.ColWidth(21));
    c.Ancho(17, 0), c.Ancho(18, 0), c.Ancho(21, 0);
  }
}

// Sub-steps 10 to 16: hidden working columns, lots and the stock-system narrowing.
void ColumnasAuxiliares(const Columna& c, const MedidaTexto& m, const QString& tipo,
                        const QString& sistema, const AjustesDisposicion& a) {
  grid::FlexGrid& g = c.g;
  const bool esStock = EsSistema(sistema, "STOCK");
  c.Nombres({{19, "AuxEsExento"}, {20, "AuxPrecioSinIVA"}});
  if (esStock) {
    c.Pon(43, 0, QString()), c.Pon(96, 0, QString());
  } else {
    c.Pon(43, m.X(10), QStringLiteral("Impuestos"));
    c.Pon(96, a.transporteCombustibles ? m.X(10) : 0, QStringLiteral("ITC"));
  }
  // Only 22 and 23 keep these names to the end of the pass: the blanking further down clears the
  // headers of 49, 64, 71, 89, 90 and 97.
  c.Nombres({{22, "AuxPideSerie"},
             {23, "AuxPidelote"},
             {49, "Auxesperecedero"},
             {64, "AuxPideTalle"},
             {97, "AuxPideEquivalencia"},
             {71, "Aux_InsumosPorPorcentaje"},
             {89, "MotivoStock"},
             {90, "ControladoPor"}});
  // For DVPE the serial and lot numbers are visible, each as wide as its sample text; for other
  // types the same columns are hidden.
  if (EsTipo(tipo, {"DVPE"})) {
    c.Pon(25, m.Ancho(QStringLiteral("Nro. de Serie")), QStringLiteral("Nro. Serie"));
    c.Pon(24, m.Ancho(QStringLiteral("Nro. de Lote")), QStringLiteral("Nro. Lote"));
  } else {
    c.Nombres({{25, "AuxNroSerie"}, {24, "AuxNroLote"}});
  }
  c.Nombres({{26, "AuxRestoPorAplicar"}});
  if (esStock) {
    // The description takes the amount's width less 480, read before column 17 is closed. If X(n)
    // measured 100 n, 3900 would become 3900 + 1100 - 480 = 4520. Where amounts were hidden
    // before, column 17 is already 0 and the description just loses the 480.
    c.Suma(1, g.ColWidth(17) - 480);
    c.Ancho(17, 0), c.Ancho(36, 0);
    c.Suma(1, g.ColWidth(18));
    c.Ancho(18, 0);
    // Added to the widths of the first pass: the unit column ends at twice X(4), the quantity at
    // X(6) plus X(7).
    c.Suma(5, m.X(4));
    c.Suma(8, m.X(7));
  }
  c.Nombres({{28, "AuxRubroArticulo"},
             {27, "AuxTipoArticulo"},
             {29, "AuxListaConIVA"},
             {30, "AuxPrecioConIVA"},
             {31, "AuxCantidadInsumo"},
             {32, "AuxImporteDescuentoArticulo"},
             {33, "AuxTipoCoeficiente"},
             {10, "AuxCoeficiente"},
             {34, "AuxStockDisponible"},
             {35, "AuxStockMinimo"}});
  c.Pon(36, m.X(10), QStringLiteral("IVA"));
  // The line above has just opened column 36 for every system, so STOCK has to close it again
  // here.
  if (esStock) c.Pon(36, 0, QString()), c.Pon(43, 0, QString());
  c.Nombres({{37, "AuxCpteOrigen"},
             {38, "AuxIdCpteOrigen"},
             {119, "AuxCodigoPercepcion"},
             {39, "Lote_Origen"},
             {40, "Lote_Aduana"}});
  c.Blancos(41, 42);
  // The ranges leave out 43, which may show the taxes, and 66, which the last pass sets. Moving a
  // visible column into one of them would hide it.
  c.Blancos(44, 65);
  c.Blancos(67, 85);
  // Column 90 may still be opened by the next pass, for timber sales.
  c.Pon(89, 0, QString()), c.Pon(90, 0, QString()), c.Pon(97, 0, QString());
}

// Sub-steps 17 to 21: packages, supplier code, timber and purchase columns, the limit.
void ColumnasFinales(const Columna& c, const MedidaTexto& m, const QString& sistema,
                     const AjustesDisposicion& a) {
  grid::FlexGrid& g = c.g;
  c.Pon(66, m.Ancho(QStringLiteral("XXXXX")), QStringLiteral("Bl/Pq"));
  c.Pon(100, m.Ancho(QStringLiteral("XXXXXXXXXXX")), QStringLiteral("Cod.Proveedor"));
  // Timber sales reuse columns 10 and 90, which the pass before has hidden, so this pass must come
  // after it. The visible amount moves from column 17 to 16.
  if (EsSistema(sistema, "VENTAS") && a.maderera) {
    c.Pon(3, m.X(7), QStringLiteral("Espesor"));
    c.Pon(4, m.X(7), QStringLiteral("Ancho"));
    c.Pon(10, m.X(7), QStringLiteral("Largo"));
    c.Pon(15, m.X(4), QStringLiteral("UDP"));
    c.Pon(16, m.X(9), QStringLiteral("Importe"));
    c.Ancho(17, 0);
    c.Pon(90, m.X(10), QStringLiteral("ML/M2"));
  } else {
    // Only the widths are closed here; 10 and 90 are still hidden from the pass before.
    c.Ancho(3, 0), c.Ancho(4, 0), c.Ancho(15, 0), c.Ancho(16, 0);
  }
  c.Nombres({{86, "PideMedidas"},
             {87, "LargoAnt"},
             {91, "EnComodato"},
             {92, "MKBaseFamilia"},
             {93, "CodError"},
             {94, "Moneda"},
             {95, "Cotizacion"},
             {98, "AuxSecuenciaOrigen"},
             {99, "AuxRedondeoLinea"},
             {101, "ColorDefault"},
             {102, "SexoDefault"}});
  c.Pon(88, 0, QString());
  c.Blancos(103, 106);
  // One width for the five purchase columns: X(10) under Compras and 0, thus hidden, under other
  // systems. The headers are set in both cases.
  const long compras = EsSistema(sistema, "Compras") ? m.X(10) : 0;
  c.Pon(109, compras, QStringLiteral("Precio Proveedor"));
  c.Pon(107, compras, QStringLiteral("Descuentos"));
  c.Pon(108, compras, QStringLiteral("Recargos"));
  c.Pon(117, compras, QStringLiteral("Tot.Imp.Int"));
  c.Pon(118, compras, QStringLiteral("Tot.Sin Imp.Int"));
  c.Blancos(110, 116);
  // A grid not yet placed on a form has no width to limit by.
  const long limite = g.Width() - 400;
  // Comes after all widths are final, so that no column is wider than the grid less 400. With a
  // grid of 9000 the limit is 8600, and a description of 9200 is cut to 8600. Column 0 is not
  // limited.
  if (limite > 0)
    for (long col = 1; col < g.Cols(); ++col)
      if (g.ColWidth(col) > limite) c.Ancho(col, limite);
}

}  // namespace

// Takes a snapshot of the options, so one layout works with the same values throughout and a
// caller can pass its own instead. The timber option comes from the session's gMaderera, not from
// a setting.
AjustesDisposicion AjustesDisposicion::Lee() {
  AjustesDisposicion a;
  a.nombreArticulos = Cfg(QStringLiteral("NombreArticulos"));
  a.pideDeposito = EsSi(QStringLiteral("PideDepositoEnCptes"));
  a.noImportesEnOT = EsSi(QStringLiteral("NoMostrarImportesEnOT"));
  a.confirmaUDEquiv = EsSi(QStringLiteral("ConfirmaUDEquiv"));
  a.listaPorItem = EsSi(QStringLiteral("V_ListaPreciosPorItemArticulos"));
  a.descuentoVentas = EsSi(QStringLiteral("V_DescuentoPorArticulos"));
  a.descuentoCompras = EsSi(QStringLiteral("ComprasDescuentoPorArticulo"), true);
  a.transporteCombustibles = EsSi(QStringLiteral("TransporteCombustibles"));
  a.entregadoMostrador = EsSi(QStringLiteral("entregado_mostrador"));
  a.maderera = gMaderera;
  return a;
}

QString SistemaDelTipo(const QString& TC) {
  ado::RecordsetPtr rs =
      stock::Consulta(QStringLiteral("SELECT Sistema FROM V_TA_CPTE with(nolock) WHERE CODIGO=") +
                      stock::Texto(gUtiles().FormateaCodigo(TC.trimmed(), 4)));
  // A type missing from the table counts as STOCK. A type that is there with a blank Sistema gives
  // an empty text, which matches no system, so its amounts and taxes are laid out as for a
  // non-stock voucher.
  if (rs->EOF()) return QStringLiteral("STOCK");
  return gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Sistema"))).trimmed();
}

void DisponeGrillaLineas(grid::FlexGrid& g, const MedidaTexto& obj, const QString& TC,
                         const QString& sistema, const AjustesDisposicion& ajustes) {
  const QString tipo = TC.trimmed();
  // The former repaint state is put back at the end instead of plain true, so a caller that holds
  // the repaint itself still holds it afterwards.
  const bool redibuja = g.Redraw();
  g.SetRedraw(false);
  LimpiaYDimensiona(g);
  const Columna c{g};
  ColumnasPrincipales(c, obj, tipo, sistema, ajustes);
  ColumnasAuxiliares(c, obj, tipo, sistema, ajustes);
  ColumnasFinales(c, obj, sistema, ajustes);
  g.SetRedraw(redibuja);
}

void InicializaGrids(const GrillasComprobante& g, const MedidaTexto& obj, const QString& TC,
                     const AjustesDisposicion& ajustes) {
  // Looked up once for the whole call. Null grids are skipped, and an editor is touched only
  // together with its grid.
  const QString sistema = SistemaDelTipo(TC);
  const QString tipo = TC.trimmed();
  const bool sinImportes = SinImportes(tipo, ajustes);
  if (g.tareas) {
    DisponeTareas(*g.tareas, obj, tipo, sinImportes);
    if (g.txtEdit) g.txtEdit->hide();
  }
  if (g.lineas) {
    DisponeGrillaLineas(*g.lineas, obj, tipo, sistema, ajustes);
    if (g.txtEdit2) g.txtEdit2->hide();
  }
  if (g.conceptos) {
    // This editor is emptied, whereas the other two are hidden.
    if (g.txtEdit3) g.txtEdit3->SetText(QString());
    DisponeConceptos(*g.conceptos, obj, sinImportes);
  }
  if (g.totales) DisponeTotales(*g.totales, obj);
}

void InicializaGrids(const GrillasComprobante& g, const MedidaTexto& obj, const QString& TC) {
  // The options are read again at each call, so a changed setting shows at the next layout.
  InicializaGrids(g, obj, TC, AjustesDisposicion::Lee());
}

void SetColVisible(grid::FlexGrid& grd, long ColIndex, bool Visible) {
  vb::IgnoreErrors([&] {
    grd.SetRedraw(false);
    // A column shown again gets a fixed 1000, not the width it had before it was hidden.
    grd.SetColWidth(ColIndex, Visible ? 1000 : 0);
  });
  // A block of its own, so that the repaint comes back even when setting the width failed, for
  // example on a bad index. It ends switched on even if the caller had it off.
  vb::IgnoreErrors([&] { grd.SetRedraw(true); });
}

QString TipoTitulo(const QString& texto) {
  QString r = texto.toLower();
  bool inicio = true;
  for (QChar& ch : r) {
    if (inicio && ch.isLetter()) ch = ch.toUpper();
    // Digits and the apostrophe do not start a new word: "CODIGO DE ART." gives "Codigo De Art.",
    // "3ER" gives "3er" and "D'OR" gives "D'or".
    inicio = !ch.isLetterOrNumber() && ch != QLatin1Char('\'');
  }
  return r;
}

}  // namespace vgrid
