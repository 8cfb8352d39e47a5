/*
 * Loads an article's balances in one deposit into a grid, by position and by lot where lots apply,
 * spreads a requested quantity over the rows and turns the result into delimited lists. CargaDatos
 * drives the opening: mode, header, rows, then either the restore of an earlier distribution or a
 * new proposal. The grid itself is the working state: column 3 holds the available quantity and
 * column 4 the assigned one, as text that is parsed again when needed. filaDeposito_ marks the row
 * for stock outside positions, 0 meaning there is none. CmdAceptar_Click settles the total against
 * Cantidad1 before it builds Posiciones and Lotes.
 */
#include "voucher/extras/LoteyPosicionDatos.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "stock/Equivalencias.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/LiteralStock.h"

#include <QRegularExpression>

namespace vextras {

namespace {

const QString kTitulo = QStringLiteral("Aviso al Operador");
const QString kTituloAviso = QStringLiteral("Aviso al Operador!!!");

QString Campo(ado::Recordset& rs, const char* nombre) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QString::fromLatin1(nombre)));
}

}  // namespace

// Works on digits, without floating point: "2,5" gives the whole part 2 and the decimals "5000",
// so 2 * 10000 + 5000 = 25000 scaled units. On false, valor is left as it was.
bool LeeCantidad(const QString& texto, vb::Currency& valor) {
  static const QRegularExpression numero(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
  const QString t = texto.trimmed();
  // Blank text succeeds as zero, so a caller that needs a number to be typed must test for
  // emptiness itself, as CampoValida does.
  if (t.isEmpty()) {
    valor = vb::Currency();
    return true;
  }
  const QRegularExpressionMatch m = numero.match(t);
  // Both digit groups are optional in the pattern, so "-" and "." match it and are refused here,
  // while "5," and ",5" pass.
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
  const QString decimales = (m.captured(3) + QStringLiteral("0000")).left(4);
  // A fifth decimal is refused, not rounded. Fourteen whole digits times the scale stay below
  // 10^18, which fits in a qint64.
  if (m.captured(2).size() > 14 || m.captured(3).size() > 4) return false;
  const qint64 escalado = m.captured(2).toLongLong() * vb::Currency::Scale + decimales.toLongLong();
  valor = vb::Currency::fromScaled(m.captured(1) == QStringLiteral("-") ? -escalado : escalado);
  return true;
}

// Unreadable text counts as zero here, so sums and proposals carry on past it; CampoValida calls
// LeeCantidad directly to tell the two apart.
vb::Currency Cantidad(const QString& texto) {
  vb::Currency v;
  return LeeCantidad(texto, v) ? v : vb::Currency();
}

QString TextoCantidad(vb::Currency valor) { return valor.toString(); }

QString LoteyPosicionDatos::Caption(const QString& disenio) const {
  const QString deposito = QStringLiteral(" (Deposito: ") + Deposito + QStringLiteral(")");
  if (EsPosicion && EsLote) return QStringLiteral("Posiciones y Lotes") + deposito;
  if (EsPosicion) return QStringLiteral("Posiciones") + deposito;
  if (EsLote) return QStringLiteral("Números de Lote") + deposito;
  return disenio;
}

// Leaves just the header row, because CargaSaldos and AgregaDeposito append after the last row.
// With neither mode set the header stays blank.
void LoteyPosicionDatos::InicializaGrid() {
  grid::FlexGrid& g = MSFlexGrid1;
  g.Clear();
  g.SetCols(5);
  g.SetRows(1);
  g.SetFixedRows(1), g.SetFixedCols(1);
  if (!EsPosicion && !EsLote) return;
  const QStringList titulos = {
      QStringLiteral("POSICION"), ConLotes() ? QStringLiteral("LOTE") : QString(),
      QStringLiteral("UNIDAD"), QStringLiteral("DISPONIBLE"), QStringLiteral("CANT.")};
  for (int c = 0; c < 5; ++c) g.SetTextMatrix(0, c, titulos[c]);
  g.SetColAlignment(0, grid::flexAlignCenterTop);
  g.SetColAlignment(1, grid::flexAlignCenterTop);
  // Without lots the column is hidden, not removed, so unit, available and assigned quantity keep
  // their indexes 2, 3 and 4.
  if (!ConLotes()) g.SetColWidth(1, 0);
}

// Appends one row per balance above zero, converted from its base unit to IUNIDAD. conLote is kept
// in conLote_ because Restaura must match rows by the same rule they were loaded with.
void LoteyPosicionDatos::CargaSaldos(bool conLote) {
  conLote_ = conLote;
  // The row order sets the order of consumption, since ProponeCantidades fills from the top: first
  // by lot, then by the position's ordeningreso. The inner join drops balances without a position,
  // which AgregaDeposito reads separately.
  const QString sql =
      QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion, ") +
      (conLote ? QStringLiteral("AC_SALDOSLAYOUT.nrolote, ") : QString()) +
      QStringLiteral(
          "AC_SALDOSLAYOUT.idunidadbase, ISNULL(AC_SALDOSLAYOUT.saldo, 0) AS disponible "
          "FROM AC_SALDOSLAYOUT INNER JOIN ma_posiciones ON AC_SALDOSLAYOUT.iddeposito = "
          "ma_posiciones.iddeposito AND AC_SALDOSLAYOUT.idposicion = ma_posiciones.idposicion "
          "WHERE AC_SALDOSLAYOUT.iddeposito = ") +
      stock::Texto(gUtiles().FormateaCodigo(Deposito, 4)) +
      QStringLiteral(" AND AC_SALDOSLAYOUT.idarticulo = ") +
      stock::Texto(gUtiles().FormateaCodigo(Articulo, 25)) +
      QStringLiteral(
          " AND AC_SALDOSLAYOUT.saldo > 0 ORDER BY AC_SALDOSLAYOUT.nrolote, "
          "ma_posiciones.ordeningreso, AC_SALDOSLAYOUT.idposicion");
  ado::RecordsetPtr rs = stock::Consulta(sql);
  grid::FlexGrid& g = MSFlexGrid1;
  for (; !rs->EOF(); rs->MoveNext()) {
    const long r = g.Rows();
    g.SetRows(r + 1);
    g.SetTextMatrix(r, 0, Campo(*rs, "idposicion").trimmed());
    if (conLote) g.SetTextMatrix(r, 1, Campo(*rs, "nrolote").trimmed());
    g.SetTextMatrix(r, 2, IUNIDAD);
    const vb::Currency d =
        gUtiles().ConvierteMoneda(rs->Fields(QStringLiteral("disponible")).Value());
    g.SetTextMatrix(r, 3,
                    TextoCantidad(vb::Currency::fromDouble(ConvierteDesdeUnidad(
                        Articulo, gUtiles().FormateaCodigo(Campo(*rs, "idunidadbase"), 4),
                        d.toDouble(), IUNIDAD))));
    // Rows start at "0" because ProponeCantidades adds to what the cell already holds and Lista
    // leaves out "0".
    g.SetTextMatrix(r, 4, QStringLiteral("0"));
  }
  AgregaDeposito();
}

// Adds the balance held outside positions as the last row, so a proposal reaches it last. There is
// no filter on the sign: a balance of -2 still gets its row, and ProponeCantidades passes over it.
void LoteyPosicionDatos::AgregaDeposito() {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT ISNULL(saldo, 0) AS SALDO FROM AC_SALDOSLAYOUT WHERE iddeposito = ") +
      stock::Texto(gUtiles().FormateaCodigo(Deposito, 4)) + QStringLiteral(" AND idarticulo = ") +
      stock::Texto(gUtiles().FormateaCodigo(Articulo, 25)) +
      QStringLiteral(" AND idposicion IS NULL"));
  if (rs->EOF()) return;
  grid::FlexGrid& g = MSFlexGrid1;
  // Row indexes start at 0, so the count before growing is the index of the new row.
  filaDeposito_ = g.Rows();
  g.SetRows(filaDeposito_ + 1);
  g.SetTextMatrix(filaDeposito_, 0, QStringLiteral("DEPOSITO ") + Deposito);
  g.SetTextMatrix(
      filaDeposito_, 3,
      TextoCantidad(gUtiles().ConvierteMoneda(rs->Fields(QStringLiteral("SALDO")).Value())));
  g.SetTextMatrix(filaDeposito_, 4, QStringLiteral("0"));
}

// The old deposit row index is cleared before loading, as the grid may have been rebuilt without
// that row. Consultation mode is tested first and restores the earlier lists without proposing
// anything.
void LoteyPosicionDatos::VerificaAnteriores() {
  filaDeposito_ = 0;
  if (EsConsultaDePosicionLote) {
    CargaSaldos(ConLotes());
    Restaura();
  } else if (EsPosicion || EsLote) {
    CargaSaldos(ConLotes());
    ProponeCantidades();
  }
}

void LoteyPosicionDatos::Restaura() {
  QStringList posiciones, cantidades, lotes;
  lotes::DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones,
                                        cantidades, lotes);
  grid::FlexGrid& g = MSFlexGrid1;
  // The last element is not taken as an entry. From "|b-07*3|*2|" the entries are b-07 with 3 and
  // an empty position with 2.
  for (qsizetype i = 0; i + 1 < posiciones.size(); ++i) {
    // An empty position stands for stock outside positions, the same form Lista writes for that
    // row; without a deposit row the entry is dropped.
    if (posiciones[i].isEmpty()) {
      if (filaDeposito_ > 0) g.SetTextMatrix(filaDeposito_, 4, cantidades.value(i));
      continue;
    }
    // A lots list shorter than the positions reads as empty lots.
    const QString lote = lotes.value(i);
    for (long r = 1; r < g.Rows(); ++r) {
      if (r == filaDeposito_) continue;
      // The first row that matches, ignoring case, takes the quantity. An entry whose position or
      // lot no longer has a row is dropped without a message.
      if (g.TextMatrix(r, 0).compare(posiciones[i], Qt::CaseInsensitive) != 0) continue;
      if (conLote_ && g.TextMatrix(r, 1).compare(lote, Qt::CaseInsensitive) != 0) continue;
      g.SetTextMatrix(r, 4, cantidades.value(i));
      break;
    }
  }
}

// Each row takes the least of what is left and its balance; no row goes beyond its balance
// and a row without balance takes nothing.
bool LoteyPosicionDatos::ProponeCantidades() {
  grid::FlexGrid& g = MSFlexGrid1;
  // The request is turned into a fixed decimal once, so what is left can reach exactly zero.
  const vb::Currency pedido = vb::Currency::fromDouble(Cantidad1);
  vb::Currency resto = pedido;
  const long ultima = g.Rows() - 1;
  for (long r = 1; r <= ultima && resto > vb::Currency(); ++r) {
    const vb::Currency a = Cantidad(g.TextMatrix(r, 3));
    if (a <= vb::Currency()) continue;
    const vb::Currency c = Cantidad(g.TextMatrix(r, 4));
    // c is already counted as placed, so the row's target is resto + c, capped at its balance a.
    // With 5 left, 2 in the row and a balance of 4, the row becomes 4.
    g.SetTextMatrix(r, 4, TextoCantidad(resto + c <= a ? resto + c : a));
    // Summing the column again also counts quantities already standing in later rows, which a
    // running subtraction would miss.
    resto = pedido - SumaFilas(-1);
  }
  if (resto <= vb::Currency()) return true;
  dialogs::MsgBox(QStringLiteral("El disponible no alcanza para la cantidad solicitada: quedan ") +
                      TextoCantidad(resto) + QStringLiteral(" sin asignar."),
                  dialogs::vbInformation + dialogs::vbOKOnly, kTitulo);
  return false;
}

// The default -1 matches no row, so all data rows are added, the deposit row included.
vb::Currency LoteyPosicionDatos::SumaFilas(long MenosCual) const {
  vb::Currency total;
  const long ultima = MSFlexGrid1.Rows() - 1;
  for (long r = 1; r <= ultima; ++r)
    if (r != MenosCual) total += Cantidad(MSFlexGrid1.TextMatrix(r, 4));
  return total;
}

// The comparison is exact because both sides are fixed decimals: three cells of "0,1" equal a
// request of 0.3.
bool LoteyPosicionDatos::ValidaCantidadCantidadPedida() const {
  return SumaFilas(-1) == vb::Currency::fromDouble(Cantidad1);
}

// The row is checked before the text, so the header or a grid without balances is refused whatever
// was typed. The limit is that row's own balance; the total is left to CmdAceptar_Click.
bool LoteyPosicionDatos::CampoValida(long fila, const QString& texto) const {
  QString mensaje;
  vb::Currency q;
  if (fila < 1 || fila >= MSFlexGrid1.Rows())
    mensaje = QStringLiteral("No hay disponible para esa posicion");
  else if (!LeeCantidad(texto, q) || texto.trimmed().isEmpty())
    mensaje = QStringLiteral("La Cantidad debe ser un número");
  else if (q < vb::Currency())
    mensaje = QStringLiteral("La Cantidad no puede ser Menor a Cero");
  else if (q > Cantidad(MSFlexGrid1.TextMatrix(fila, 3)))
    mensaje = QStringLiteral("No hay disponible para esa posicion");
  if (mensaje.isEmpty()) return true;
  dialogs::MsgBox(mensaje, dialogs::vbCritical + dialogs::vbOKOnly, kTitulo);
  return false;
}

// Column 0 gives position and quantity, as in "|A-01*3|B-07*7|"; column 1 gives lots, as in
// "|L1|L2|". Both calls skip the same rows, so entries at the same place belong together.
QString LoteyPosicionDatos::Lista(long columna) const {
  QString texto = QStringLiteral("|");
  for (long r = 1; r < MSFlexGrid1.Rows(); ++r) {
    const QString q = MSFlexGrid1.TextMatrix(r, 4).trimmed();
    if (q.isEmpty() || q == QStringLiteral("0")) continue;
    // Column 0 of the deposit row holds a caption, not a position code, so it is written as blank,
    // giving "*2|", which Restaura can read back.
    const QString v = r == filaDeposito_ ? QString() : MSFlexGrid1.TextMatrix(r, columna).trimmed();
    texto += columna == 0 ? v + QLatin1Char('*') + q + QLatin1Char('|') : v + QLatin1Char('|');
  }
  return texto;
}

// A total above the request can be accepted by raising Cantidad1. A total below it can be accepted
// that way only when MostrarForm is set; otherwise the form stays open after a notice.
bool LoteyPosicionDatos::CmdAceptar_Click() {
  if (!ValidaCantidadCantidadPedida()) {
    const vb::Currency total = SumaFilas(-1);
    const vb::Currency pedido = vb::Currency::fromDouble(Cantidad1);
    const QString pregunta =
        QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
    int respuesta = dialogs::vbNo;
    if (total > pedido) {
      respuesta = dialogs::MsgBox(
          QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en "
                         "el Formulario de Carga de Datos") +
              pregunta,
          dialogs::vbYesNo + dialogs::vbQuestion, kTituloAviso);
    } else if (!MostrarForm) {
      dialogs::MsgBox(
          QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada "),
          dialogs::vbInformation + dialogs::vbOKOnly, kTituloAviso);
      return false;
    } else {
      respuesta = dialogs::MsgBox(
          QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada "
                         "en el Formulario de Carga de Datos") +
              pregunta,
          dialogs::vbYesNo + dialogs::vbQuestion, kTituloAviso);
    }
    if (respuesta != dialogs::vbYes) {
      dialogs::MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") +
                          vb::CStr(QVariant(Cantidad1)),
                      dialogs::vbCritical + dialogs::vbOKOnly, kTitulo);
      return false;
    }
    // The opener reads Cantidad1 back, so it must hold the agreed total that the lists add up to.
    Cantidad1 = total.toDouble();
  }
  if (EsPosicion || EsLote) {
    Posiciones = Lista(0);
    if (ConLotes()) Lotes = Lista(1);
  }
  pAceptado = true;
  return true;
}

// Works from the current cell when it is in the quantity column. The current cell keeps its text
// as typed, while the rows below get it trimmed.
void LoteyPosicionDatos::LlenaHaciaAbajo() {
  grid::FlexGrid& g = MSFlexGrid1;
  if (g.Col() != 4 || g.Row() < 1) return;
  const QString v = g.TextMatrix(g.Row(), 4).trimmed();
  const long ultima = g.Rows() - 1;
  for (long r = g.Row() + 1; r <= ultima; ++r) g.SetTextMatrix(r, 4, v);
}

void LoteyPosicionDatos::BlanqueaHaciaAbajo() {
  grid::FlexGrid& g = MSFlexGrid1;
  if (g.Col() != 4 || g.Row() < 1) return;
  const long ultima = g.Rows() - 1;
  for (long r = g.Row() + 1; r <= ultima; ++r) g.SetTextMatrix(r, 4, QStringLiteral("0"));
}

void LoteyPosicionDatos::ProponerAutomaticamente() {
  grid::FlexGrid& g = MSFlexGrid1;
  g.SetRow(0);
  const long ultima = g.Rows() - 1;
  // The rows are cleared first, since ProponeCantidades would otherwise count the old quantities
  // as already placed.
  for (long r = 1; r <= ultima; ++r) g.SetTextMatrix(r, 4, QStringLiteral("0"));
  ProponeCantidades();
  g.SetCurrentCell(g.Rows() - 1, 4);
}

void LoteyPosicionDatos::AjustaAnchoColumnas(const vgrid::MedidaTexto& medida) {
  grid::FlexGrid& g = MSFlexGrid1;
  for (long c = 0; c < g.Cols(); ++c) {
    qsizetype n = 0;
    for (long r = 0; r < g.Rows(); ++r) n = std::max(n, g.TextMatrix(r, c).size());
    // A column without text keeps its width, and the lot column stays hidden in the positions
    // mode.
    if (n > 0 && !(c == 1 && !ConLotes() && EsPosicion)) g.SetColWidth(c, medida.X(int(n)));
  }
}

// Each step is guarded on its own, so an error in one does not stop the next. The order matters:
// ConLotes depends on EsPosicionYLote, and the widths are measured on the loaded text.
void LoteyPosicionDatos::CargaDatos(const vgrid::MedidaTexto& medida) {
  vb::IgnoreErrors([&] { EsPosicionYLote = EsPosicion && EsLote; });
  vb::IgnoreErrors([&] { InicializaGrid(); });
  vb::IgnoreErrors([&] { VerificaAnteriores(); });
  vb::IgnoreErrors([&] { MSFlexGrid1.SetCurrentCell(MSFlexGrid1.Rows() - 1, 4); });
  vb::IgnoreErrors([&] { AjustaAnchoColumnas(medida); });
}

}  // namespace vextras
