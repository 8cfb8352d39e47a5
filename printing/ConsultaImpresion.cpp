/*
 * Opens the reading queries of the printing code on the shared connection and turns a missing
 * connection or a database error into an exception, so callers can use the recordset without
 * checking it.
 */
#include "printing/ConsultaImpresion.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "ui/codelookup/ComandoPropio.h"

namespace impresion {

ado::RecordsetPtr AbreConsulta(const QString& sql, const QVariantList& valores) {
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn)
    throw vb::RuntimeError(ado::adNoConnection,
                           QStringLiteral("No hay conexión con la base de datos."));
  // Errors left by an earlier statement would otherwise be raised as this query's own.
  cnn->Errors().Clear();
  ado::RecordsetPtr rs = EjecutaConValores(cnn, gDB().SS_TSinonimos(sql), valores);
  if (!ErrorDe(*cnn).isEmpty()) LanzaErrorDe(*cnn, 3709);
  return rs;
}

QString TextoCampo(const ado::RecordsetPtr& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(campo)).Value());
}

}  // namespace impresion
