#include "exchange/FilasPorClave.h"

#include "exchange/ReplicaDestino.h"
#include "ui/codelookup/ComandoPropio.h"

#include <algorithm>

namespace exchange {

QString CondicionDeSet(const QStringList& claves, const QList<QVariantList>& buscadas, int desde,
                       int hasta, QVariantList& valores) {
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
  if (datos.empty()) columnas = n;
  datos.reserve(datos.size() + static_cast<size_t>(std::max(0L, rs.RecordCount())) * n);
  for (; !rs.EOF(); rs.MoveNext())
    for (int i = 0; i < n; ++i) datos.push_back(rs.Fields(i).Value());
}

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
  for (int desde = 0; desde < buscadas.size(); desde += paso) {
    QVariantList valores;
    const int hasta = std::min<int>(desde + paso, buscadas.size());
    const QString sql = cabeza + CondicionDeSet(claves, buscadas, desde, hasta, valores);
    ado::RecordsetPtr rs = EjecutaConValores(cnn, sql, valores);
    if (cnn->Errors().Count() > 0) {
      sqlFallido = sql;
      return false;
    }
    if (rs->State() != ado::adStateOpen || rs->EOF()) continue;
    filas.Agrega(*rs);
  }
  return true;
}

QString ClaveNormal(const QVariantList& valores) {
  QString r;
  for (qsizetype i = 0; i < valores.size(); ++i) {
    const QVariant& v = valores.at(i);
    if (i > 0) r += QChar(0x1F);
    if (v.isNull()) {
      r += QChar(0x1E);
      continue;
    }
    const bool texto = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
    if (!texto && v.canConvert<double>()) {
      r += QString::number(v.toDouble(), 'g', 17);
      continue;
    }
    QString t = v.toString();
    qsizetype fin = t.size();
    while (fin > 0 && t.at(fin - 1) == QLatin1Char(' ')) --fin;
    t.truncate(fin);
    r += t.toCaseFolded();
  }
  return r;
}

}  // namespace exchange
