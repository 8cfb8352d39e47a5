/*
 * Passes the SQL through SS_TSinonimos, executes it with its values and checks the connection's
 * Errors before the caller gets the recordset.
 */
#include "articles/query/AbreConsulta.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "ui/codelookup/ComandoPropio.h"

namespace consulta {

ado::RecordsetPtr AbreConsulta(const QString& sql, const QVariantList& valores) {
  ado::ConnectionPtr cn = gDB().gCnn;
  ado::RecordsetPtr rs = EjecutaConValores(cn, gDB().SS_TSinonimos(sql), valores);
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
  return rs;
}

}  // namespace consulta
