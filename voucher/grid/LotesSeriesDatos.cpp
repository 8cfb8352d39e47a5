/*
 * Keeps the data and rules of the lots-and-series grid in two modes, chosen by
 * EsConsultaDeSerieLote. Incoming, the grid has one row per unit and the numbers typed in column 1
 * become one list, in Lotes or in Series. Outgoing, each row is a lot and serial with its stock in
 * column 2 and the quantity taken in column 3; Lotes then holds the pairs and Series the
 * quantities, matched by position. CargaDatos settles the flags and builds the grid, CampoValida
 * judges a cell's text before it is written, and CmdAceptar_Click checks the whole and makes the
 * lists.
 */
#include "voucher/grid/LotesSeriesDatos.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/StepRunner.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/Errores.h"

#include <QSet>
#include <cmath>

namespace vgrid {
using namespace lotes;

using dialogs::MsgBox;

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoFuerte = QStringLiteral("Aviso al Operador!!!");

QString TextoNumero(vb::Currency v) { return v.toString(); }

// The list's own separators: an item holding one would split into several.
bool TieneSeparador(const QString& t) {
  return t.contains(QLatin1Char('|')) || t.contains(kSeparadorPar);
}

}  // namespace

vb::Currency LotesSeriesDatos::Valor(long fila, long col) const {
  return gUtiles().ConvierteMoneda(MSFlexGrid1.TextMatrix(fila, col).trimmed());
}

// The form in which a row is stored in Lotes and later found again, so the trimming and the
// separator must stay the same in both uses.
QString LotesSeriesDatos::TextoPar(long fila) const {
  return MSFlexGrid1.TextMatrix(fila, 0).trimmed() + kSeparadorPar +
         MSFlexGrid1.TextMatrix(fila, 1).trimmed();
}

// The pair of a lot whose serial is blank, for choices made by lot alone.
QString LotesSeriesDatos::ClaveLote(long fila) const {
  return MSFlexGrid1.TextMatrix(fila, 0).trimmed() + kSeparadorPar;
}

// The first match wins, so sizes hide serials and lots. The design title comes back without the
// warehouse when no flag is set.
QString LotesSeriesDatos::Caption(const QString& disenio) const {
  const QString d = QStringLiteral(" (Deposito: ") + Deposito + QLatin1Char(')');
  if (EsTalle) return QStringLiteral("Talles, Colores, Sexo") + d;
  if (EsSerie && EsLote) return QStringLiteral("Números de Lote y Serie") + d;
  if (EsSerie) return QStringLiteral("Números de Serie") + d;
  if (EsLote) return QStringLiteral("Números de Lote") + d;
  return disenio;
}

void LotesSeriesDatos::CargaDatos(const MedidaTexto& medida) {
  vb::IgnoreErrors([&] {
    // The flags are settled before the grid is built, since its columns and titles depend on them.
    // An article with sizes, serials and lots goes on as sizes with serials.
    EsSerieYLote = EsSerie && EsLote;
    if (EsTalle && EsSerie && EsLote) EsSerieYLote = EsLote = false;
  });
  if (!EsConsultaDeSerieLote) {
    vb::IgnoreErrors([&] { GrillaEntrada(medida); });
    vb::IgnoreErrors([&] { AnterioresEntrada(); });
  } else {
    bool huboStock = false;
    // These steps share one block because each needs the one before: chosen items can be told as
    // missing only once the stock rows stand, and quantities go back only when all rows exist. An
    // error skips the rest of the block.
    vb::IgnoreErrors([&] {
      GrillaSalida(medida);
      huboStock = FilasDeStock();
      ElegidosSinStock();
      RestauraElegidos(huboStock);
    });
    // This comes before the distribution, which takes column 2 as what is still free.
    vb::IgnoreErrors([&] { DescuentaOtrasLineas(); });
    vb::IgnoreErrors([&] {
      // An earlier choice is kept as it was; the quantity is distributed just when there is none.
      if (!Lotes.isEmpty()) return;
      for (long r = 1; r < MSFlexGrid1.Rows(); ++r)
        MSFlexGrid1.SetTextMatrix(r, 3, QStringLiteral("0"));
      DistribuyeCantidad();
    });
  }
  vb::IgnoreErrors([&] { AjustaAnchoColumnas(medida); });
}

// ---- incoming mode ----

void LotesSeriesDatos::GrillaEntrada(const MedidaTexto& medida) {
  grid::FlexGrid& g = MSFlexGrid1;
  // One row per unit: the row count is the quantity plus the header, halves to the even
  // number (2.5 gives 3 units, 1.5 gives 1). A negative quantity counts its units.
  const long n = long(vb::Round(std::fabs(Cantidad) + 1)) - 1;
  g.Clear();
  g.SetCols(2);
  g.SetRows(n + 1);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetTextMatrix(0, 1, EsSerie ? QStringLiteral("Número de Serie") : QString());
  // Width 0 hides the column, which the incoming mode does not fill.
  g.SetColWidth(0, 0);
  g.SetColWidth(1, medida.X(25));
  if (g.Rows() > 1) g.SetCurrentCell(1, 1);
}

void LotesSeriesDatos::AnterioresEntrada() {
  // A line with serial numbers shows its serials; any other its lots.
  QString texto = EsSerie ? SeriesAnteriores : LotesAnteriores;
  // Reached with the preferred list empty, so joining the two gives the other one.
  if (texto.isEmpty()) texto = SeriesAnteriores + LotesAnteriores;
  if (QString(texto).remove(QLatin1Char('|')).trimmed().isEmpty()) return;
  texto = texto.trimmed();
  // Up to two leading bars are dropped: "||A1|A2|" becomes "A1|A2|" and fills rows 1 and 2.
  if (texto.startsWith(QLatin1Char('|'))) texto.remove(0, 1);
  if (texto.startsWith(QLatin1Char('|'))) texto.remove(0, 1);
  long fila = 1;
  qsizetype desde = 0;
  // Each item must end in a bar; text after the last one is not read, and items beyond the last
  // row are dropped.
  while (fila < MSFlexGrid1.Rows() && !texto.mid(desde).trimmed().isEmpty()) {
    const qsizetype p = texto.indexOf(QLatin1Char('|'), desde);
    if (p < 0) break;
    MSFlexGrid1.SetTextMatrix(fila++, 1, texto.mid(desde, p - desde));
    desde = p + 1;
  }
}

// Only blank rows take the value of row 1; what was typed in the others stays. LlenaHaciaAbajo, by
// contrast, overwrites every row below.
void LotesSeriesDatos::CompletaTodoIgual() {
  grid::FlexGrid& g = MSFlexGrid1;
  if (g.Rows() < 2) return;
  const QString primero = g.TextMatrix(1, 1).trimmed();
  for (long r = 1; r < g.Rows(); ++r)
    if (g.TextMatrix(r, 1).trimmed().isEmpty()) g.SetTextMatrix(r, 1, primero);
}

void LotesSeriesDatos::LlenaHaciaAbajo(long fila, long col) {
  const QString t = MSFlexGrid1.TextMatrix(fila, col).trimmed();
  for (long r = fila + 1; r < MSFlexGrid1.Rows(); ++r) MSFlexGrid1.SetTextMatrix(r, col, t);
}

// The selected row itself keeps its text.
void LotesSeriesDatos::BlanqueaHaciaAbajo(long fila, long col) {
  for (long r = fila + 1; r < MSFlexGrid1.Rows(); ++r) MSFlexGrid1.SetTextMatrix(r, col, QString());
}

// Every unit needs its own serial number: none blank, none twice.
bool LotesSeriesDatos::SeriesValidas() {
  QSet<QString> vistas;
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r) {
    const QString t = MSFlexGrid1.TextMatrix(r, 1).trimmed();
    if (t.isEmpty()) {
      MsgBox(QStringLiteral("Falta el Número de Serie de la fila %1").arg(r), dialogs::vbCritical,
             kAviso);
      return false;
    }
    // With the serial*quantity form just the part before the asterisk counts, and case does not:
    // "ab1*2" repeats "AB1*3".
    const QString clave =
        (SerieConCantidad ? t.section(QLatin1Char('*'), 0, 0) : t).trimmed().toUpper();
    if (vistas.contains(clave)) {
      MsgBox(QStringLiteral("El Número de Serie ") + t + QStringLiteral(" está repetido"),
             dialogs::vbCritical, kAviso);
      return false;
    }
    vistas.insert(clave);
  }
  return true;
}

bool LotesSeriesDatos::SinSeparadores(long fila, const QString& texto) const {
  if (!TieneSeparador(texto)) return true;
  MsgBox(QStringLiteral("El %1 de la fila %2 no puede llevar los caracteres \"|\" ni \"%3\"")
             .arg(EsSerie ? QStringLiteral("Número de Serie") : QStringLiteral("Número de Lote"))
             .arg(fila)
             .arg(kSeparadorPar),
         dialogs::vbCritical, kAviso);
  return false;
}

bool LotesSeriesDatos::AceptaEntrada() {
  grid::FlexGrid& g = MSFlexGrid1;
  // Done before the blanks are filled, so the message names a row the user typed and not a copy of
  // it.
  for (long r = 1; r < g.Rows(); ++r)
    if (!SinSeparadores(r, g.TextMatrix(r, 1))) return false;
  if (!EsSerie) CompletaTodoIgual();
  if (EsSerie && SerieConCantidad) {
    for (long r = 1; r < g.Rows(); ++r) {
      const QString t = g.TextMatrix(r, 1).trimmed();
      if (!t.isEmpty() && !t.contains(QLatin1Char('*'))) {
        MsgBox(
            QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \n"
                           "Verifique la configuracion del sistema - Stock / Otros"),
            dialogs::vbOKOnly);
        return false;
      }
    }
  }
  if (EsSerie && !SeriesValidas()) return false;
  QStringList items;
  for (long r = 1; r < g.Rows(); ++r) {
    const QString t = g.TextMatrix(r, 1).trimmed();
    // A blank row becomes "-", so each unit keeps its place in the list.
    items << (t.isEmpty() ? QStringLiteral("-") : t);
  }
  const QString lista = ArmaLista(items);
  // Only an article with lots and no serials fills Lotes; the rest goes to Series. The other list
  // is cleared, so a former result does not stay beside the new one.
  if (EsLote && !EsSerie)
    Lotes = lista, Series.clear();
  else
    Series = lista, Lotes.clear();
  return true;
}

// ---- outgoing mode ----

void LotesSeriesDatos::GrillaSalida(const MedidaTexto& medida) {
  grid::FlexGrid& g = MSFlexGrid1;
  g.Clear();
  g.SetCols(4);
  // Just the header at first; the methods that follow append their rows.
  g.SetRows(1);
  g.SetFixedRows(1);
  g.SetFixedCols(2);
  g.SetColAlignment(0, grid::flexAlignCenterTop);
  g.SetColAlignment(1, grid::flexAlignCenterTop);
  g.SetTextMatrix(0, 0, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"));
  g.SetTextMatrix(0, 1, QStringLiteral("SERIE"));
  g.SetTextMatrix(0, 2, QStringLiteral("CANT. STOCK"));
  g.SetTextMatrix(0, 3, QStringLiteral("CANT. "));
  // Size codes are shown whenever the article has sizes, lots or not.
  g.SetColWidth(0, EsLote || EsTalle ? medida.X(18) : 0);
  g.SetColWidth(1, EsSerie ? medida.X(25) : 0);
  g.SetColWidth(2, medida.X(12));
  g.SetColWidth(3, medida.X(25));
}

bool LotesSeriesDatos::FilasDeStock() {
  const Dll_Utiles& u = gUtiles();
  // The order by lot and serial is also the order in which DistribuyeCantidad takes the stock.
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES with(nolock) WHERE IdArticulo = ") +
      stock::Texto(u.FormateaCodigo(Articulo, 25)) +
      QStringLiteral(" AND CANTIDAD > 0 AND IDDEPOSITO = ") + stock::Texto(Deposito) +
      QStringLiteral(" ORDER BY NROLOTE, NROSERIE"));
  bool alguna = false;
  grid::FlexGrid& g = MSFlexGrid1;
  for (; !rs->EOF(); rs->MoveNext()) {
    alguna = true;
    const long r = g.Rows();
    g.SetRows(r + 1);
    g.SetTextMatrix(r, 1, u.ObtieneValorCampo(rs->Fields(QStringLiteral("NroSerie"))).trimmed());
    if (EsSerie) continue;
    g.SetTextMatrix(r, 0, u.ObtieneValorCampo(rs->Fields(QStringLiteral("NroLote"))).trimmed());
    g.SetTextMatrix(r, 2, u.ObtieneValorCampo(rs->Fields(QStringLiteral("Cantidad"))));
  }
  return alguna;
}

// The row of a chosen item: the same pair, else (a lot chosen without serial) the same lot.
long LotesSeriesDatos::FilaDePar(const QString& item) const {
  // The exact pair is sought through all rows before the lot alone, so a row without serial wins
  // over an earlier row of the same lot that has one. Without a match the result is -1.
  const QString buscado = item.trimmed();
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r)
    if (TextoPar(r).compare(buscado, Qt::CaseInsensitive) == 0) return r;
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r)
    if (ClaveLote(r).compare(buscado, Qt::CaseInsensitive) == 0) return r;
  return -1;
}

void LotesSeriesDatos::ElegidosSinStock() {
  QStringList items;
  DescomponeSerieLote(Lotes, items);
  grid::FlexGrid& g = MSFlexGrid1;
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    const QString& item = items[i];
    // A pair made of the bare separator comes from a row without lot or serial and gets no row of
    // its own.
    if (item == QString(kSeparadorPar) || FilaDePar(item) >= 0) continue;
    const long r = g.Rows();
    g.SetRows(r + 1);
    // For a lot chosen without serial, this leaves the lot code. The row has stock 0, so the
    // distribution takes nothing from it.
    g.SetTextMatrix(r, 0, QString(item).remove(kSeparadorPar));
    g.SetTextMatrix(r, 2, QStringLiteral("0"));
    g.SetTextMatrix(r, 3, QStringLiteral("0"));
  }
}

void LotesSeriesDatos::RestauraElegidos(bool huboStock) {
  if (!huboStock) return;
  grid::FlexGrid& g = MSFlexGrid1;
  // One blank row follows the stock, whether or not there was an earlier choice. CampoValida does
  // not hold a row without lot to the stock limit.
  g.SetRows(g.Rows() + 1);
  if (Lotes.isEmpty()) return;
  for (long r = 1; r < g.Rows(); ++r) {
    // The position of the pair in Lotes is the position of its quantity in Series.
    const long pos = Busca_Lotes_Series(Lotes, TextoPar(r));
    const vb::Currency q = gUtiles().ConvierteMoneda(ExtraeSerieLote(Series, pos).trimmed());
    g.SetTextMatrix(r, 3, TextoNumero(q));
  }
}

// Takes off what other lines already hold of the same pairs: a stock of 10 with 4 taken elsewhere
// shows 6. A pair listed twice is taken off twice, and the result may fall below zero.
void LotesSeriesDatos::DescuentaOtrasLineas() {
  if (LotesExistentes.isEmpty()) return;
  QStringList pares, cantidades;
  DescomponeSerieLote(LotesExistentes, pares);
  DescomponeSerieLote(SeriesExistentes, cantidades);
  for (qsizetype i = 0; i + 1 < pares.size(); ++i) {
    const long r = FilaDePar(pares[i]);
    if (r < 0) continue;
    const vb::Currency q =
        gUtiles().ConvierteMoneda(i < cantidades.size() ? cantidades[i] : QString());
    MSFlexGrid1.SetTextMatrix(r, 2, TextoNumero(Valor(r, 2) - q));
  }
}

// MenosCual leaves one row out of the sum; -1 matches no row and so adds them all. The adding is
// done in Currency to avoid binary rounding.
double LotesSeriesDatos::SumaFilas(long MenosCual) const {
  vb::Currency total;
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r)
    if (r != MenosCual) total += Valor(r, 3);
  return total.toDouble();
}

// Both sides are compared as Currency: as doubles, 0.1 + 0.2 would differ from 0.3.
bool LotesSeriesDatos::ValidaCantidadCantidadPedida() const {
  return vb::Currency::fromDouble(SumaFilas(-1)) == vb::Currency::fromDouble(Cantidad);
}

// Fills the rows from the top until nothing is left. A quantity of 10 over stocks of 4, 3 and 8
// gives 4, 3 and 3. If the stock runs out first, the rest stays undistributed and AceptaSalida
// finds the difference.
void LotesSeriesDatos::DistribuyeCantidad() {
  const vb::Currency pedido = vb::Currency::fromDouble(Cantidad);
  vb::Currency resto = pedido;
  for (long r = 1; r < MSFlexGrid1.Rows() && resto != vb::Currency(0); ++r) {
    // What other lines took may leave a row below zero: it offers nothing.
    const vb::Currency disponible = qMax(Valor(r, 2), vb::Currency(0));
    const vb::Currency ya = Valor(r, 3);
    if (resto + ya <= disponible) {
      MSFlexGrid1.SetTextMatrix(r, 3, TextoNumero(resto + ya));
      resto = vb::Currency(0);
    } else {
      MSFlexGrid1.SetTextMatrix(r, 3, TextoNumero(disponible));
      // Worked out again from the whole column, so it also counts quantities that later rows
      // already hold.
      resto = pedido - vb::Currency::fromDouble(SumaFilas(-1));
    }
  }
}

bool LotesSeriesDatos::CampoValida(long fila, long col, const QString& texto) {
  grid::FlexGrid& g = MSFlexGrid1;
  const QString t = texto.trimmed();
  if (!EsConsultaDeSerieLote) {
    if (!SinSeparadores(fila, t)) return false;
    // Row 1 is written here, ahead of the editor, because the blank rows copy it from the grid.
    if (fila == 1) {
      g.SetTextMatrix(1, col, t);
      CompletaTodoIgual();
    }
    return true;
  }
  if (col != 3) return true;
  // Tested before the conversion, so that a number outside the range of Currency gets its own
  // message.
  if (vb::IsNumeric(t) && !vb::Currency::holds(vb::CDbl(t))) {
    MsgBox(QStringLiteral("La Cantidad ") + t + QStringLiteral(" excede el máximo permitido"),
           dialogs::vbCritical, kAviso);
    return false;
  }
  const vb::Currency v = gUtiles().ConvierteMoneda(t);
  if (v < vb::Currency(0)) {
    MsgBox(QStringLiteral("La Cantidad no puede ser Menor a Cero"), dialogs::vbCritical, kAviso);
    return false;
  }
  // A whole-number test that holds for any size; weights may carry decimals.
  if ((EsSerie || !PermiteDecimales) && vb::Round(v) != v) {
    MsgBox(QStringLiteral("No Puede Informase Cantidades que no Sean Enteras"), dialogs::vbCritical,
           kAviso);
    return false;
  }
  // The limit applies to lots without serials and to rows that name a lot. With 6 in stock, 6
  // passes and 7 is refused.
  if (EsLote && !EsSerie && !g.TextMatrix(fila, 0).trimmed().isEmpty() && v > Valor(fila, 2)) {
    MsgBox(QStringLiteral("La Cantidad supera a la cantidad disponible en Stock"),
           dialogs::vbCritical, kAviso);
    return false;
  }
  return true;
}

bool LotesSeriesDatos::AceptaSalida() {
  const vb::Currency suma = vb::Currency::fromDouble(SumaFilas(-1));
  const vb::Currency pedido = vb::Currency::fromDouble(Cantidad);
  if (suma != pedido) {
    // Without MostrarForm a shortage is refused at once; the question about adjusting is not
    // asked.
    if (suma < pedido && !MostrarForm) {
      MsgBox(QStringLiteral("El Stock es Menor a la cantidad solicitada "), dialogs::vbInformation,
             kAvisoFuerte);
      return false;
    }
    const QString cual = suma > pedido ? QStringLiteral("supera a la solicitada")
                                       : QStringLiteral("Es Menor a la solicitada");
    const int r =
        MsgBox(QStringLiteral("La suma de las cantidades Informadas, ") + cual +
                   QStringLiteral(" en el Formulario de Carga de Datos\n"
                                  "¿Desea Ajustar la Cantidad Solicitada en el Formulario?"),
               dialogs::vbYesNo | dialogs::vbQuestion, kAvisoFuerte);
    if (r != dialogs::vbYes) {
      MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + pedido.toString(),
             dialogs::vbCritical, kAviso);
      return false;
    }
    // The answer yes changes the requested quantity itself, so the caller has to read Cantidad
    // again after accepting.
    Cantidad = suma.toDouble();
  }
  // Both lists come from the same loop, rows with nothing taken included, because RestauraElegidos
  // matches them by position. Rows L1 with 4 and L2 with 3 store the 4 and the 3 at the places of
  // their pairs.
  QStringList pares, cantidades;
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r) {
    pares << TextoPar(r);
    const QString q = MSFlexGrid1.TextMatrix(r, 3).trimmed();
    cantidades << (q.isEmpty() ? QStringLiteral("-") : q);
  }
  Lotes = ArmaLista(pares);
  Series = ArmaLista(cantidades);
  return true;
}

bool LotesSeriesDatos::CmdAceptar_Click() {
  // Stays false if an error ends the step, so a failed accept neither sets pAceptado nor hides the
  // dialog.
  bool ok = false;
  vb::RunStep([&] { ok = EsConsultaDeSerieLote ? AceptaSalida() : AceptaEntrada(); },
              [](int) { return RespondeErrorDatos(QString()); });
  if (ok) pAceptado = true;
  return ok;
}

void LotesSeriesDatos::AjustaAnchoColumnas(const MedidaTexto& medida) {
  grid::FlexGrid& g = MSFlexGrid1;
  for (long c = 0; c < g.Cols(); ++c) {
    // Width 0 means hidden, and measuring the text would bring the column back into view.
    if (g.ColWidth(c) == 0) continue;
    qsizetype largo = 0;
    for (long r = 0; r < g.Rows(); ++r) largo = qMax(largo, g.TextMatrix(r, c).size());
    // The longest text, header included, sets the width; a column with no text keeps the one it
    // had.
    if (largo > 0) g.SetColWidth(c, medida.X(int(largo)));
  }
}

}  // namespace vgrid
