#include "printing/SentenciasImpresion.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QCoreApplication>

namespace impresion {

bool SentenciasImpresion::revisa(const QString& paso) {
  ultimoError_ = ErrorDe(*gDB().gCnn);
  if (ultimoError_.isEmpty()) return true;
  anota(paso, ultimoError_);
  return false;
}

namespace {
constexpr qsizetype kFilasPorInsert = 25;
constexpr qsizetype kComandosGuardados = 64;
}  // namespace

bool SentenciasImpresion::ejecuta(const QString& paso, const QString& sql,
                                  const QVariantList& valores) {
  envia();
  return corre(paso, sql, valores);
}

bool SentenciasImpresion::corre(const QString& paso, const QString& sql,
                                const QVariantList& valores) {
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return false;
  }
  cnn->Errors().Clear();
  conValores(cnn, sql, valores);
  return revisa(paso);
}

ado::RecordsetPtr SentenciasImpresion::abre(const QString& paso, const QString& sql,
                                            const QVariantList& valores) {
  envia();
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) {
    anota(paso, QStringLiteral("No hay conexión con la base de datos."));
    return std::make_shared<ado::Recordset>();
  }
  cnn->Errors().Clear();
  ado::RecordsetPtr rs = conValores(cnn, sql, valores);
  revisa(paso);
  return rs;
}

QVariant SentenciasImpresion::valor(const QString& paso, const QString& sql,
                                    const QVariantList& valores) {
  ado::RecordsetPtr rs = abre(paso, sql, valores);
  if (rs->State() != ado::adStateOpen || rs->EOF()) return QVariant();
  return rs->Fields(0).Value();
}

void SentenciasImpresion::insertaFila(const QString& paso, const QString& tabla,
                                      const QStringList& columnas, const QVariantList& valores,
                                      bool avisa) {
  if (!pendientes_.isEmpty() &&
      (tabla != tabla_ || columnas != columnas_ || pendientes_.size() >= kFilasPorInsert))
    envia();
  tabla_ = tabla;
  columnas_ = columnas;
  pendientes_.append({paso, valores, avisa});
}

void SentenciasImpresion::envia() {
  if (pendientes_.isEmpty()) return;
  QList<Pendiente> filas = std::exchange(pendientes_, {});
  const QString uno = TextoInsert(tabla_, columnas_);
  ado::ConnectionPtr cnn = gDB().gCnn;
  if (cnn && filas.size() > 1) {
    QString sql = uno;
    const QString grupo = uno.mid(uno.lastIndexOf(QStringLiteral(" VALUES ")) + 8);
    sql.reserve(uno.size() + (filas.size() - 1) * (grupo.size() + 1));
    QVariantList valores;
    valores.reserve(filas.size() * filas.first().valores.size());
    for (qsizetype i = 0; i < filas.size(); ++i) {
      if (i > 0) sql += QLatin1Char(',') + grupo;
      valores += filas[i].valores;
    }
    cnn->Errors().Clear();
    conValores(cnn, sql, std::move(valores));
    if (ErrorDe(*cnn).isEmpty()) return;
  }
  for (const Pendiente& f : filas)
    if (!corre(f.paso, uno, f.valores) && f.avisa)
      dialogs::MsgBox(ultimoError_, dialogs::vbOKOnly, QCoreApplication::applicationName());
}

ado::RecordsetPtr SentenciasImpresion::conValores(const ado::ConnectionPtr& cnn, const QString& sql,
                                                  QVariantList valores) {
  if (comandos_.size() >= kComandosGuardados && !comandos_.contains(sql)) comandos_.clear();
  ado::Command& cmd = comandos_[sql];
  // A Null goes as a Null of text; other values with the type their value has.
  auto tipo = [](const QVariant& v) {
    return v.isNull() ? int(ado::adVarChar) : int(ado::adEmpty);
  };
  ado::Parameters& parametros = cmd.Parameters();
  bool iguales = cmd.ActiveConnection() == cnn && parametros.Count() == valores.size();
  auto p = parametros.begin();
  for (qsizetype i = 0; iguales && i < valores.size(); ++i, ++p)
    iguales = (*p)->Type() == tipo(valores[i]);
  if (iguales) {
    p = parametros.begin();
    for (QVariant& v : valores) (*p++)->setValue(std::move(v));
  } else {
    cmd = ado::Command();
    cmd.setActiveConnection(cnn);
    cmd.setCommandText(sql);
    cmd.setCommandType(ado::adCmdText);
    for (QVariant& v : valores)
      cmd.Parameters().Append(
          cmd.CreateParameter(QString(), tipo(v), ado::adParamInput, 0, std::move(v)));
  }
  cmd.setCommandTimeout(cnn->CommandTimeout());
  ado::RecordsetPtr rs = cmd.Execute();
  return rs ? rs : std::make_shared<ado::Recordset>();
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
