/*
 * Lists the distinct pairs of rubro and type found among the articles by jumping from one pair to
 * the next with TOP 1 queries, so the articles of a pair need not be read one by one. Each jump
 * looks for a later type within the same rubro and, when there is none, for the next rubro. The
 * descriptions are then added from two small tables read once into memory.
 */
#include "articles/query/ParesRubroTipo.h"

#include "articles/query/AbreConsulta.h"
#include "platform/tsql/Collation.h"

#include <QHash>

namespace consulta {

namespace {

struct Par {
  QVariant rubro, tipo;
};

// The first pair in the index's order (Null first) after the conditions, if any.
std::optional<Par> primero(const QString& donde, const QVariantList& valores) {
  ado::RecordsetPtr rs =
      AbreConsulta(QStringLiteral("SELECT TOP 1 IdRubro, IdTipo FROM V_MA_ARTICULOS") +
                       (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) +
                       QStringLiteral(" ORDER BY IdRubro, IdTipo"),
                   valores);
  if (rs->State() == 0 || rs->EOF()) return std::nullopt;
  return Par{rs->Fields(0).Value(), rs->Fields(1).Value()};
}

// A condition on a column against a value read from it: a Null is followed by every
// non-Null value, since Null sorts first.
QString igual(const char* columna, const QVariant& v, QVariantList& valores) {
  // SQL's = and > never match a Null, so a Null gets its own condition and binds no value.
  if (v.isNull()) return QLatin1String(columna) + QStringLiteral(" IS NULL");
  valores << v;
  return QLatin1String(columna) + QStringLiteral(" = ?");
}

QString despues(const char* columna, const QVariant& v, QVariantList& valores) {
  if (v.isNull()) return QLatin1String(columna) + QStringLiteral(" IS NOT NULL");
  valores << v;
  return QLatin1String(columna) + QStringLiteral(" > ?");
}

// Code -> description of a small table, matched as the engine's text comparison matches.
QHash<QString, QVariant> descripciones(const QString& sql) {
  QHash<QString, QVariant> r;
  ado::RecordsetPtr rs = AbreConsulta(sql);
  while (rs->State() != 0 && !rs->EOF()) {
    const QVariant codigo = rs->Fields(0).Value();
    if (!codigo.isNull()) {
      const QString clave = tsql::equalityKey(codigo.toString());
      // When two codes are equal under the engine's comparison, the first one read keeps its
      // description.
      if (!r.contains(clave)) r.insert(clave, rs->Fields(1).Value());
    }
    rs->MoveNext();
  }
  return r;
}

QVariant descripcion(const QHash<QString, QVariant>& tabla, const QVariant& codigo) {
  if (codigo.isNull()) return QVariant();
  return tabla.value(tsql::equalityKey(codigo.toString()));
}

}  // namespace

std::optional<std::vector<FilaRubro>> FilasRubrosPorSaltos(int maxPares) {
  std::vector<Par> pares;
  std::optional<Par> p = primero(QString(), {});
  while (p) {
    // The limit is tested before adding: with maxPares at 3, three pairs are returned and a fourth
    // gives nullopt, which is not the same as the empty list of a table without articles.
    if (int(pares.size()) >= maxPares) return std::nullopt;
    pares.push_back(*p);
    QVariantList valores;
    // Both calls append to valores, so they must run in the order in which their marks appear in
    // the SQL text.
    const QString rubro = igual("IdRubro", p->rubro, valores);
    const QString tipo = despues("IdTipo", p->tipo, valores);
    std::optional<Par> siguiente = primero(rubro + QStringLiteral(" AND ") + tipo, valores);
    if (!siguiente) {
      // The values of the failed search must go before the new condition adds its own. With the
      // pairs (1,2), (1,5) and (2,1), nothing follows type 5 in rubro 1, so this search finds
      // (2,1).
      valores.clear();
      siguiente = primero(despues("IdRubro", p->rubro, valores), valores);
    }
    p = siguiente;
  }
  std::vector<FilaRubro> filas;
  if (pares.empty()) return filas;
  const QHash<QString, QVariant> rubros =
      descripciones(QStringLiteral("SELECT idrubro, DESCRIPCION FROM V_TA_RUBROS"));
  const QHash<QString, QVariant> tipos =
      descripciones(QStringLiteral("SELECT IdTipo, DESCRIPCION FROM V_TA_TIPOARTICULO"));
  for (const Par& par : pares)
    filas.push_back({par.rubro,
                     descripcion(rubros, par.rubro),
                     par.tipo,
                     descripcion(tipos, par.tipo),
                     {},
                     {}});
  return filas;
}

}  // namespace consulta
