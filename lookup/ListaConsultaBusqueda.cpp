// Local search, server search and sorting of the list lookup.
#include <algorithm>

#include "lookup/ListaConsulta.h"
#include "lookup/TextoLike.h"
#include "platform/vb/StepRunner.h"

// Moves the selection to the first match and hides no row. TextoBusquedaCambio fires only on a
// real difference, so a window that reports the same text back gets no second notice.
void ListaConsulta::CambiaTextoBusqueda(int caja, const QString& texto) {
  vb::IgnoreErrors([&] {
    while (textos_.size() <= caja) textos_ << QString();
    if (textos_[caja] != texto) {
      textos_[caja] = texto;
      TextoBusquedaCambio(caja);
    }
    Busqueda(caja, texto.trimmed());
  });
}

// Box Clave searches column Clave + 1: box 2 reads celdas[2], and zero or less reads the first
// column. Rows are tried in their present order, so sorting changes which match wins. With no
// match the selection stays where it was.
long ListaConsulta::Busqueda(int Clave, const QString& QueValor) {
  const int columna = Clave <= 0 ? 1 : Clave + 1;
  for (int f = 0; f < int(filas_.size()); ++f) {
    const QStringList& c = filas_[f].celdas;
    const QStringView texto = columna <= c.size() ? QStringView(c[columna - 1]) : QStringView();
    if (texto.trimmed().startsWith(QueValor, Qt::CaseInsensitive)) {
      Selecciona(f);
      return f + 1;
    }
  }
  return 0;
}

void ListaConsulta::TeclaEnLista(const QString& caracter) {
  if (caracter.isEmpty()) return;
  const int caja = std::clamp(IndiceBusqueda, 0, std::max(0, int(textos_.size()) - 1));
  CambiaTextoBusqueda(caja, (caja < textos_.size() ? textos_[caja] : QString()) + caracter);
}

// Splits sql into base and tail and puts the LIKE between them. With field b, "select * from t
// order by a" gains WHERE b LIKE before the order by; the next F5 finds that WHERE and adds AND,
// so conditions pile up until NuevaBusqueda.
void ListaConsulta::BusquedaServidor(int caja) {
  if (caja < 0 || caja >= columnas_.size()) return;
  const bool hecha = vb::IgnoreErrors([&] {
    sqlCola_.clear();
    const qsizetype orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    if (orden >= 0) {
      sqlCola_ = sql.mid(orden);
      sqlBase_ = sql.left(orden);
    }
    // A group by comes before any order by, so a tail cut here holds both clauses and replaces the
    // shorter one.
    const qsizetype grupo = sql.indexOf(QLatin1String("group by"), 0, Qt::CaseInsensitive);
    if (grupo >= 0) {
      if (!sql.mid(grupo).trimmed().isEmpty()) sqlCola_ = sql.mid(grupo);
      sqlBase_ = sql.left(grupo);
    }
    QString prefijo;
    if (sqlBase_.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
      prefijo = QStringLiteral("v_ma_articulos.");
    else if (sqlBase_.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
      prefijo = QStringLiteral("stk_ma_articulos.");
    const QString texto = caja < textos_.size() ? textos_[caja] : QString();
    const QString patron =
        CfgUsaConsultaLIKE ? consultas::PatronContiene(texto) : consultas::PatronComienza(texto);
    const QString condicion =
        prefijo + columnas_[caja].campo + QStringLiteral(" LIKE ") + consultas::LiteralLike(patron);
    const bool conWhere = sql.contains(QLatin1String("where"), Qt::CaseInsensitive);
    sql = sqlBase_ + (conWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicion +
          QLatin1Char(' ') + sqlCola_;
    textos_[caja].clear();
    TextoBusquedaCambio(caja);
    sqlBase_ = sql;
  });
  if (hecha) Cargar();
}

void ListaConsulta::NuevaBusqueda() {
  vb::IgnoreErrors([&] {
    sql = sqlInicial_;
    for (int i = 0; i < textos_.size(); ++i) {
      textos_[i].clear();
      TextoBusquedaCambio(i);
    }
    Cargar();
    IndiceBusqueda = 0;
  });
}

// Compares as text without regard to case, so "10" sorts before "9"; a missing cell counts as
// empty. Equal rows keep their earlier order.
void ListaConsulta::Ordena(int columna) {
  const int c = std::max(columna, 1) - 1;
  const bool desc = descendente_;
  std::stable_sort(filas_.begin(), filas_.end(),
                   [c, desc](const FilaConsulta& a, const FilaConsulta& b) {
                     const QString x = c < a.celdas.size() ? a.celdas[c] : QString();
                     const QString y = c < b.celdas.size() ? b.celdas[c] : QString();
                     const int r = x.compare(y, Qt::CaseInsensitive);
                     return desc ? r > 0 : r < 0;
                   });
}

// Date headers go to the server, because the cells compare as text and day-first dates would fall
// out of calendar order. Other headers flip the direction on each click, also when the column
// changes.
void ListaConsulta::ClickEncabezado(int columna) {
  if (columna < 1 || columna > columnas_.size()) return;
  const QString encabezado = columnas_[columna - 1].encabezado;
  if (encabezado.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
      encabezado.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive)) {
    vb::IgnoreErrors([&] { OrdenarPorFecha(encabezado); });
    return;
  }
  columnaOrden_ = columna;
  descendente_ = !descendente_;
  // Positions do not survive the sort, so the selected row is found again by its joined cells;
  // among identical rows the first takes the selection.
  const QString elegida = seleccion_ >= 0 ? filas_[seleccion_].celdas.join(QChar(1)) : QString();
  Ordena(columnaOrden_);
  seleccion_ = -1;
  for (int f = 0; f < int(filas_.size()) && !elegida.isNull(); ++f)
    if (filas_[f].celdas.join(QChar(1)) == elegida) {
      seleccion_ = f;
      break;
    }
  FilasCambiaron();
}

// The order by is added only when sql has none; OrdenarPorLwv goes off so that the text sort does
// not undo the server's order.
void ListaConsulta::OrdenarPorFecha(const QString& Cual) {
  const QString anotada = sql;
  if (!sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) {
    columnaOrden_ = 1;
    OrdenarPorLwv = false;
    sql += QStringLiteral(" order by ") + Cual;
    if (Cual.compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
      sql += QStringLiteral(" desc ");
  }
  Cargar();
  // Later reloads and server searches go on from the query without this ordering.
  sql = anotada;
  sqlBase_ = anotada;
}
