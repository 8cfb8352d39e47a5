/*
 * Turns lists of key values into parameterised SELECTs and gathers the rows in one flat block.
 * LeeFilasPorClave cuts the keys into sets sized by FilasPorSet, gets the condition and bound
 * values of each from CondicionDeSet, and appends the answer through FilasLeidas::Agrega.
 * ClaveNormal takes no part in the reading: it gives a key a text form by which rows can be
 * matched in memory.
 */
#include "exchange/FilasPorClave.h"

#include "exchange/ReplicaDestino.h"
#include "platform/ado/Connection.h"

#include <algorithm>

namespace exchange {

QString CondicionDeSet(const QStringList& claves, const QList<QVariantList>& buscadas, int desde,
                       int hasta, QVariantList& valores) {
  // The range must hold at least one row, or the condition ends after "WHERE" or "IN (". Values
  // are added in the order of the markers: two keys A and B over two rows give "([A] = ? AND [B] =
  // ?) OR ([A] = ? AND [B] = ?)" with A1, B1, A2, B2.
  QString w = QStringLiteral(" WHERE ");
  if (claves.size() == 1) {
    w += Identificador(claves.first()) + QStringLiteral(" IN (");
    for (int i = desde; i < hasta; ++i) {
      if (i > desde) w += QLatin1Char(',');
      w += QLatin1Char('?');
      valores << buscadas.at(i).value(0);
    }
    return w + QLatin1Char(')');
  }
  for (int i = desde; i < hasta; ++i) {
    if (i > desde) w += QStringLiteral(" OR ");
    w += QLatin1Char('(');
    for (int k = 0; k < claves.size(); ++k) {
      if (k > 0) w += QStringLiteral(" AND ");
      w += Identificador(claves.at(k)) + QStringLiteral(" = ?");
      valores << buscadas.at(i).value(k);
    }
    w += QLatin1Char(')');
  }
  return w;
}

void FilasLeidas::Agrega(ado::Recordset& rs) {
  const int n = rs.Fields().Count();
  // The width is set by the first rows only; later ones must have the same, since filas() and
  // valor() divide and index by it.
  if (datos.empty()) columnas = n;
  // ADO reports -1 when the count is unknown, which would become a huge size without the max.
  datos.reserve(datos.size() + static_cast<size_t>(std::max(0L, rs.RecordCount())) * n);
  for (; !rs.EOF(); rs.MoveNext())
    for (int i = 0; i < n; ++i) datos.push_back(rs.Fields(i).Value());
}

void FilasLeidas::Agrega(std::vector<std::vector<QVariant>>& leidas) {
  if (leidas.empty()) return;
  if (datos.empty()) columnas = static_cast<int>(leidas.front().size());
  datos.reserve(datos.size() + leidas.size() * static_cast<size_t>(columnas));
  for (std::vector<QVariant>& fila : leidas)
    for (int i = 0; i < columnas; ++i) datos.push_back(std::move(fila[static_cast<size_t>(i)]));
}

// One key column gives 2000, cut to 500 rows; eight give 250 rows, again 2000 values. The inner
// max avoids a division by zero.
int FilasPorSet(int columnasClave) { return std::clamp(2000 / std::max(1, columnasClave), 1, 500); }

bool LeeFilasPorClave(const ado::ConnectionPtr& cnn, const QString& tabla,
                      const QStringList& columnas, const QStringList& claves,
                      const QList<QVariantList>& buscadas, FilasLeidas& filas,
                      QString& sqlFallido) {
  QStringList lista;
  for (const QString& col : columnas) lista << Identificador(col);
  const QString cabeza = QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) +
                         QStringLiteral(" FROM ") + Identificador(tabla);
  const int paso = FilasPorSet(static_cast<int>(claves.size()));
  std::vector<std::vector<QVariant>> leidas;
  for (int desde = 0; desde < buscadas.size(); desde += paso) {
    QVariantList valores;
    const int hasta = std::min<int>(desde + paso, buscadas.size());
    const QString sql = cabeza + CondicionDeSet(claves, buscadas, desde, hasta, valores);
    // Rows of the sets already read stay in filas after a failure.
    if (!cnn->ExecuteValues(sql, valores, leidas) || cnn->Errors().Count() > 0) {
      sqlFallido = sql;
      return false;
    }
    filas.Agrega(leidas);
  }
  return true;
}

QString ClaveNormal(const QVariantList& valores) {
  QString r;
  for (qsizetype i = 0; i < valores.size(); ++i) {
    const QVariant& v = valores.at(i);
    // The separator keeps ("a", "bc") apart from ("ab", "c"), and the null mark below keeps null
    // apart from empty text.
    if (i > 0) r += QChar(0x1F);
    if (v.isNull()) {
      r += QChar(0x1E);
      continue;
    }
    // Text is tested first because a QString also converts to double: "007" and "7" must stay
    // different keys.
    const bool texto = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
    if (!texto && v.canConvert<double>()) {
      r += QString::number(v.toDouble(), 'g', 17);
      continue;
    }
    const QString t = v.toString();
    qsizetype fin = t.size();
    while (fin > 0 && t.at(fin - 1) == QLatin1Char(' ')) --fin;
    const QStringView cuerpo = QStringView(t).left(fin);
    bool ascii = true;
    for (QChar ch : cuerpo) ascii = ascii && ch.unicode() < 0x80;
    if (!ascii) {
      r += cuerpo.toString().toCaseFolded();
      continue;
    }
    // Most keys are plain ASCII codes: folded here without a second string.
    for (QChar ch : cuerpo) {
      const char16_t u = ch.unicode();
      r += QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
    }
  }
  return r;
}

}  // namespace exchange
