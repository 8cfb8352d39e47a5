#include "platform/printing/FuenteDatos.h"

#include "platform/ado/Command.h"
#include "platform/ado/Errors.h"

#include <QRegularExpression>

namespace printing {

int TablaDatos::Columna(const QString& nombre) const {
  for (int i = 0; i < columnas.size(); ++i)
    if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool FuenteAdo::Lee(const QString& tabla, const CondicionSql& condicion, const QStringList& orden,
                    TablaDatos& salida, QString& error) {
  ado::ConnectionPtr cnn = conexion_ ? conexion_() : nullptr;
  if (!cnn || cnn->State() != ado::adStateOpen) {
    error = QStringLiteral("no hay una conexión abierta con la base de datos");
    return false;
  }
  if (!EsNombreSimple(tabla)) {
    error = QStringLiteral("la tabla %1 no es válida").arg(tabla);
    return false;
  }
  // A plain table name stays bare, so that the session's rewriting recognises it.
  static const QRegularExpression llano(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  QString sql =
      QStringLiteral("SELECT * FROM ") +
      (llano.match(tabla).hasMatch() ? tabla : QLatin1Char('[') + tabla + QLatin1Char(']'));
  if (!condicion.texto.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.texto;
  QStringList partes;
  for (const QString& o : orden) {
    const QString campo = o.mid(1);
    if (!EsNombreSimple(campo)) {
      error = QStringLiteral("el campo de orden %1 no es válido").arg(campo);
      return false;
    }
    partes << QLatin1Char('[') + campo +
                  (o.startsWith(u'-') ? QStringLiteral("] DESC") : QStringLiteral("]"));
  }
  if (!partes.isEmpty()) sql += QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
  if (reescribe_) sql = reescribe_(sql);
  ado::Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(sql);
  cmd.setCommandType(ado::adCmdText);
  for (const QVariant& v : condicion.valores)
    cmd.Parameters().Append(cmd.CreateParameter(QString(), ado::adEmpty, ado::adParamInput, 0, v));
  ado::RecordsetPtr rs = cmd.Execute();
  if (!rs || rs->State() != ado::adStateOpen) {
    error = cnn->Errors().Count() ? cnn->Errors().Item(0).Description()
                                  : QStringLiteral("la lectura de %1 falló").arg(tabla);
    return false;
  }
  salida = TablaDatos();
  ado::Fields& campos = rs->Fields();
  for (int i = 0; i < campos.Count(); ++i) salida.columnas << campos.Item(i).Name();
  for (; !rs->EOF(); rs->MoveNext()) {
    std::vector<QVariant> fila;
    fila.reserve(size_t(campos.Count()));
    for (int i = 0; i < campos.Count(); ++i) fila.push_back(campos.Item(i).Value());
    salida.filas.push_back(std::move(fila));
  }
  return true;
}

}  // namespace printing
