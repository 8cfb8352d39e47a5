#include "printing/SentenciasImpresion.h"

#include "data/DB_Dll.h"
#include "ui/codelookup/ComandoPropio.h"

namespace impresion {

bool SentenciasImpresion::revisa(const QString& paso) {
  ultimoError_ = ErrorDe(*gDB().gCnn);
  if (ultimoError_.isEmpty()) return true;
  anota(paso, ultimoError_);
  return false;
}

bool SentenciasImpresion::ejecuta(const QString& paso, const QString& sql,
                                  const QVariantList& valores) {
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return false;
  }
  cnn->Errors().Clear();
  EjecutaConValores(cnn, sql, valores);
  return revisa(paso);
}

ado::RecordsetPtr SentenciasImpresion::abre(const QString& paso, const QString& sql,
                                            const QVariantList& valores) {
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return std::make_shared<ado::Recordset>();
  }
  cnn->Errors().Clear();
  ado::RecordsetPtr rs = EjecutaConValores(cnn, sql, valores);
  revisa(paso);
  return rs;
}

QVariant SentenciasImpresion::valor(const QString& paso, const QString& sql,
                                    const QVariantList& valores) {
  ado::RecordsetPtr rs = abre(paso, sql, valores);
  if (rs->State() != ado::adStateOpen || rs->EOF()) return QVariant();
  return rs->Fields(0).Value();
}

void SentenciasImpresion::anota(const QString& paso, const QString& descripcion) {
  fallas_ << paso + QStringLiteral(": ") + descripcion;
}

QString TextoInsert(const QString& tabla, const QStringList& columnas) {
  QStringList marcas;
  for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
  return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
         columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
         marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace impresion

namespace impresion {
QString ErrorDeConexion() { return gDB().gCnn ? ErrorDe(*gDB().gCnn) : QString(); }
}  // namespace impresion
