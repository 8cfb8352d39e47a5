/*
 * Runs the lookup's query and keeps its result apart from any window. Cargar reads columns and
 * rows and reports them through FilasCambiaron; Selecciona moves the choice; Aceptar copies the
 * chosen cells into ValorDevuelto and Valores, and Cancelar clears them. Rows count from 0, with
 * -1 for none, while column numbers count from 1, with 0 for none.
 */
#include "lookup/ListaConsulta.h"

#include <QRegularExpression>

#include <algorithm>

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"

namespace {

bool Contiene(const QString& texto, const char* buscado) {
  return texto.contains(QLatin1String(buscado), Qt::CaseInsensitive);
}

// The word after the first "from": the table the rows come from.
QString TablaDe(const QString& sql) {
  const qsizetype from = sql.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive);
  if (from < 0) return QString();
  qsizetype i = from + 4;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  qsizetype fin = i;
  while (fin < sql.size() && !sql[fin].isSpace()) ++fin;
  return sql.mid(i, fin - i).trimmed();
}

// Null counts as zero, so ColorStock can compare articles without a stock or an order point.
vb::Currency Moneda(const QVariant& v) {
  if (v.isNull()) return vb::Currency();
  return gUtiles().ConvierteMoneda(v);
}

}  // namespace

// An installed informaError answers in place of InformaError.
int ListaConsulta::RespuestaError(const char* rutina) {
  if (informaError) return informaError(QLatin1String(rutina));
  return InformaError(ErrorActual(), 18, QString::fromLatin1(rutina));
}

void ListaConsulta::Cargar() {
  esArticulos_ = Contiene(sql, "articulos");
  Valores = QStringList();
  Cantidades = QStringList();
  filas_.clear();
  seleccion_ = -1;
  // Without a query everything is left empty, which is the state the choosers fill by hand.
  if (sql.trimmed().isEmpty()) {
    columnas_.clear();
    FilasCambiaron();
    return;
  }
  // Kept outside the steps because step 3 opens it, steps 4 and 5 read it and step 7 closes it.
  ado::RecordsetPtr rs;
  vb::RunSteps(
      1, 8,
      [&](int& paso) {
        switch (paso) {
          case 1:
            sql = QLatin1Char(' ') + sql;
            break;
          case 2:
            tablaConsulta_ = TablaDe(sql);
            // Keeps the first statement loaded, while sqlBase_ follows each load.
            if (sqlInicial_.isEmpty()) sqlInicial_ = sql;
            sqlBase_ = sql;
            break;
          case 3: {
            QString sentencia = sql;
            gDB().AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, ado::adOptionUnspecified, true);
            break;
          }
          case 4:
            if (rs && rs->State() == ado::adStateOpen) Encolumnar(*rs);
            break;
          case 5:
            if (rs && rs->State() == ado::adStateOpen) Leer(*rs);
            // As the list control, the first row is the selected one once rows are there.
            if (!filas_.empty()) seleccion_ = 0;
            break;
          case 6:
            if (OrdenarPorLwv) Ordena(columnaOrden_);
            break;
          case 7:
            if (rs) gDB().CierraRecordset(rs);
            LeeAnchosLista();
            break;
          case 8:
            FilasCambiaron();
            if (!FiltroInicial.trimmed().isEmpty()) CambiaTextoBusqueda(0, FiltroInicial);
            break;
        }
      },
      [&](int) { return vb::AnswerOfBox(RespuestaError("FORM_LOAD")); });
  // Closes the recordset when the run ended before step 7.
  if (rs) gDB().CierraRecordset(rs);
}

void ListaConsulta::Leer(ado::Recordset& rs) {
  ado::Fields& campos = rs.Fields();
  const int n = campos.Count();
  // Positions are looked up once, before the loop. A field the query lacks gives -1, and the
  // colouring or ticking that needs it is left out.
  const int iPunto = campos.indexOf(QStringLiteral("PUNTOPEDIDO"));
  const int iStock = campos.indexOf(QStringLiteral("Stock"));
  const int iDevuelto = CampoDevuelto.isEmpty() ? -1 : campos.indexOf(CampoDevuelto);
  const bool colorea =
      esArticulos_ && MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  const Dll_Utiles& u = gUtiles();
  for (; !rs.EOF(); rs.MoveNext()) {
    FilaConsulta fila;
    fila.celdas.reserve(n);
    // The row text is trimmed; the other cells keep their value whole (a right-aligned code
    // keeps its blanks, so that ids cut at fixed positions stay right).
    for (int i = 0; i < n; ++i) {
      const QString v = u.ObtieneValorCampo(campos(i).Value());
      fila.celdas << (i == 0 ? v.trimmed() : v);
    }
    if (colorea && iPunto >= 0 && iStock >= 0)
      fila.color = ColorStock(campos(iPunto).Value(), campos(iStock).Value());
    if (CheckBoxes && iDevuelto >= 0) {
      const QVariant v = campos(iDevuelto).Value();
      fila.tildada = !v.isNull() && TildaPorDefecto(u.ObtieneValorCampo(v).trimmed());
    }
    filas_.push_back(std::move(fila));
  }
}

// Values to tick come as a list (separated by commas, semicolons or bars) and a row is
// ticked only by its whole value, so "1" is not ticked by "10".
bool ListaConsulta::TildaPorDefecto(const QString& valor) const {
  // "1; 10|7" gives the values 1, 10 and 7. Empty parts are skipped, so a doubled comma does not
  // tick rows whose value is empty.
  static const QRegularExpression separadores(QStringLiteral("[,;|\\r\\n]"));
  for (const QString& v : ValoresDefault.split(separadores))
    if (v.trimmed().compare(valor, Qt::CaseInsensitive) == 0 && !v.trimmed().isEmpty()) return true;
  return false;
}

// With an order point of 10, a stock of 12 takes StkNivel2, 8 takes StkNivel3 and exactly 10 takes
// StkNivel4. With an order point of 0, a stock of 5 takes StkNivel1 and 0 takes StkNivel4.
qint64 ListaConsulta::ColorStock(const QVariant& puntoPedido, const QVariant& stock) const {
  const vb::Currency pp = Moneda(puntoPedido);
  const vb::Currency st = Moneda(stock);
  const vb::Currency cero;
  const QVariant* nivel = &StkNivel4;
  if (pp == cero && st > cero)
    nivel = &StkNivel1;
  else if (pp > cero && st > pp)
    nivel = &StkNivel2;
  else if (pp > cero && st < pp)
    nivel = &StkNivel3;
  bool ok = false;
  // A level that is not a whole number gives -1, which leaves the row uncoloured.
  const qint64 c = nivel->toString().trimmed().toLongLong(&ok);
  return ok ? c : -1;
}

// Column 0, which IndiceColumna returns for an unknown name, gives an empty text here.
QString ListaConsulta::Celda(int fila, int columna) const {
  if (fila < 0 || fila >= int(filas_.size()) || columna < 1) return QString();
  const QStringList& c = filas_[fila].celdas;
  return columna <= c.size() ? c[columna - 1] : QString();
}

// -1 removes the selection; a row out of range is ignored and the old one stays.
void ListaConsulta::Selecciona(int fila) {
  if (fila < -1 || fila >= int(filas_.size())) return;
  seleccion_ = fila;
  SeleccionCambio();
}

// Compares with the headings and not with the field names; the first match wins.
int ListaConsulta::IndiceColumna(const QString& Columna) const {
  const QString buscada = Columna.trimmed();
  for (int c = 0; c < columnas_.size(); ++c)
    if (columnas_[c].encabezado.trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return c + 1;
  return 0;
}

void ListaConsulta::Ocultar() {
  oculto_ = true;
  AlOcultar();
}

void ListaConsulta::Aceptar() {
  vb::RunStep(
      [&] {
        // An earlier Cancelar leaves Valores without a value, and the appends below need a list.
        if (!Valores) Valores = QStringList();
        if (CheckBoxes) {
          if (CampoDevuelto.isEmpty() && !columnas_.isEmpty())
            CampoDevuelto = columnas_[0].encabezado;
          const int c = IndiceColumna(CampoDevuelto);
          for (int f = 0; f < int(filas_.size()); ++f)
            if (filas_[f].tildada) Valores->append(Celda(f, c));
          Ocultar();
          return;
        }
        // Accepting with no row selected still closes the dialog, with an empty result.
        if (seleccion_ < 0) {
          ValorDevuelto.clear();
          Ocultar();
          return;
        }
        // A name that matches no column gives an empty value, never a neighbour's.
        QString ultimo;
        if (CmpsDevueltos)
          for (const QString& nombre : *CmpsDevueltos) {
            // An unknown name still adds an empty entry, so the values keep the order and the
            // positions of the names.
            ultimo = Celda(seleccion_, IndiceColumna(nombre));
            Valores->append(ultimo);
          }
        // Without CampoDevuelto the last of the further columns is returned: for CODIGO and
        // NOMBRE, the value of NOMBRE.
        ValorDevuelto = CampoDevuelto.trimmed().isEmpty()
                            ? ultimo
                            : Celda(seleccion_, IndiceColumna(CampoDevuelto));
        Ocultar();
      },
      [&](int) { return vb::AnswerOfBox(RespuestaError("cmdAceptar_Click")); });
}

// Leaves Valores with no value rather than an empty list, which is how a caller tells cancelling
// from accepting nothing.
void ListaConsulta::Cancelar() {
  ValorDevuelto.clear();
  CmpsDevueltos.reset();
  Valores.reset();
  Ocultar();
}
