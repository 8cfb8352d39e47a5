/*
 * Runs statements with bound values on the session connection and throws FalloSentencia when the
 * connection lists an error afterwards; Ejecuta and Valor both go through Consulta.
 */
#include "articles/create/SentenciaAlta.h"

#include "data/DB_Dll.h"
#include "ui/codelookup/ComandoPropio.h"

namespace alta {

namespace {
void RevisaErrores(const QString& sql) {
  const ado::Errors& e = gDB().gCnn->Errors();
  if (e.Count() == 0) return;
  throw FalloSentencia{e(0).NativeError(), e(0).Description(), sql};
}
}  // namespace

ado::RecordsetPtr Consulta(const QString& sql, const QVariantList& valores) {
  gDB().AsegurarConexion();
  // An error left by an earlier statement would otherwise fail this one.
  gDB().gCnn->Errors().Clear();
  ado::RecordsetPtr rs = EjecutaConValores(gDB().gCnn, sql, valores);
  RevisaErrores(sql);
  return rs;
}

void Ejecuta(const QString& sql, const QVariantList& valores) { Consulta(sql, valores); }

QVariant Valor(const QString& sql, const QVariantList& valores) {
  ado::RecordsetPtr rs = Consulta(sql, valores);
  // A closed recordset, as from a statement without rows to return, also gives null.
  if (rs->State() != ado::adStateOpen || rs->EOF()) return QVariant();
  return rs->Fields(0).Value();
}

}  // namespace alta
