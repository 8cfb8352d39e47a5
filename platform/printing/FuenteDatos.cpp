/*
 * Builds one SELECT from a Lectura, runs it over ADO and copies the whole result into a
 * TablaDatos. Desde writes the FROM part with the join, Lee adds the WHERE, Orden adds the ORDER
 * BY, and the finished text goes through reescribe_ if there is one. Values travel as parameters
 * matched by position, while table and order names go into the text and so are checked with
 * EsNombreSimple first. With a join, a marker column between both tables lets Lee tell whose
 * column is whose.
 */
#include "platform/printing/FuenteDatos.h"

#include "platform/ado/Command.h"
#include "platform/ado/Errors.h"

#include <QRegularExpression>

namespace printing {

// The first match wins if a name is repeated.
int TablaDatos::Columna(const QString& nombre) const {
  for (int i = 0; i < columnas.size(); ++i)
    if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

namespace {

// Separates the main table's columns from the joined table's in a joined read.
const QString kMarcaUnion = QStringLiteral("ORV_UNION");

// A plain table name stays bare, so that the session's rewriting recognises it.
QString NombreTabla(const QString& tabla) {
  static const QRegularExpression llano(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return llano.match(tabla).hasMatch() ? tabla : QLatin1Char('[') + tabla + QLatin1Char(']');
}

QString Alias(int i) { return QLatin1String(kAlias) + QString::number(i); }

bool Desde(const Lectura& l, QString& sql, QString& error) {
  for (const QString& t : {l.tabla, l.unida})
    if (!t.isEmpty() && !EsNombreSimple(t)) {
      error = QStringLiteral("la tabla %1 no es válida").arg(t);
      return false;
    }
  if (l.unida.isEmpty()) {
    sql = QStringLiteral("SELECT * FROM ") + NombreTabla(l.tabla);
    return true;
  }
  if (l.enlace.texto.isEmpty()) {
    error = QStringLiteral("la unión con %1 no tiene campos que la unan").arg(l.unida);
    return false;
  }
  // For Ventas joined to Clientes: SELECT t0.*, 1 AS [ORV_UNION], t1.* FROM Ventas t0 INNER JOIN
  // Clientes t1 ON, then the terms. They are appended after arg(), so a percent sign in them isn't
  // taken for a place marker.
  sql = QStringLiteral("SELECT %1.*, 1 AS [%2], %3.* FROM %4 %1 INNER JOIN %5 %3 ON ")
            .arg(Alias(0), kMarcaUnion, Alias(1), NombreTabla(l.tabla), NombreTabla(l.unida)) +
        l.enlace.texto;
  return true;
}

bool Orden(const Lectura& l, QString& sql, QString& error) {
  QStringList partes;
  for (const QString& o : l.orden) {
    // The first character is the direction sign. With Clientes joined, -Clientes.Nombre becomes
    // t1.[Nombre] DESC and +Fecha becomes t0.[Fecha]; without a join there is no alias.
    QString campo = o.mid(1);
    QString prefijo;
    if (!l.unida.isEmpty()) {
      const bool deUnida = campo.startsWith(l.unida + QLatin1Char('.'), Qt::CaseInsensitive);
      if (deUnida) campo = campo.mid(l.unida.size() + 1);
      prefijo = Alias(deUnida ? 1 : 0) + QLatin1Char('.');
    }
    if (!EsNombreSimple(campo)) {
      error = QStringLiteral("el campo de orden %1 no es válido").arg(campo);
      return false;
    }
    partes << prefijo + QLatin1Char('[') + campo +
                  (o.startsWith(u'-') ? QStringLiteral("] DESC") : QStringLiteral("]"));
  }
  if (!partes.isEmpty()) sql += QStringLiteral(" ORDER BY ") + partes.join(QStringLiteral(", "));
  return true;
}

}  // namespace

bool FuenteAdo::Lee(const Lectura& lectura, TablaDatos& salida, QString& error) {
  ado::ConnectionPtr cnn = conexion_ ? conexion_() : nullptr;
  if (!cnn || cnn->State() != ado::adStateOpen) {
    error = QStringLiteral("no hay una conexión abierta con la base de datos");
    return false;
  }
  QString sql;
  if (!Desde(lectura, sql, error)) return false;
  if (!lectura.condicion.texto.isEmpty())
    sql += QStringLiteral(" WHERE ") + lectura.condicion.texto;
  if (!Orden(lectura, sql, error)) return false;
  if (reescribe_) sql = reescribe_(sql);
  ado::Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(sql);
  cmd.setCommandType(ado::adCmdText);
  // The join's values come first in the text, then the selection's.
  for (const QVariantList* valores : {&lectura.enlace.valores, &lectura.condicion.valores})
    for (const QVariant& v : *valores)
      cmd.Parameters().Append(
          cmd.CreateParameter(QString(), ado::adEmpty, ado::adParamInput, 0, v));
  ado::RecordsetPtr rs = cmd.Execute();
  if (!rs || rs->State() != ado::adStateOpen) {
    error = cnn->Errors().Count() ? cnn->Errors().Item(0).Description()
                                  : QStringLiteral("la lectura de %1 falló").arg(lectura.tabla);
    return false;
  }
  // Cleared only once the query has run, so a false return leaves salida as it was.
  salida = TablaDatos();
  ado::Fields& campos = rs->Fields();
  QString prefijo;
  for (int i = 0; i < campos.Count(); ++i) {
    const QString nombre = campos.Item(i).Name();
    salida.columnas << prefijo + nombre;
    // Columns after the marker get the prefix: Id, ORV_UNION, Clientes.Id. The marker itself stays
    // in the list, because the rows carry its value too and positions must agree.
    if (!lectura.unida.isEmpty() && prefijo.isEmpty() && nombre == kMarcaUnion)
      prefijo = lectura.unida + QLatin1Char('.');
  }
  for (; !rs->EOF(); rs->MoveNext()) {
    std::vector<QVariant> fila;
    fila.reserve(size_t(campos.Count()));
    for (int i = 0; i < campos.Count(); ++i) fila.push_back(campos.Item(i).Value());
    salida.filas.push_back(std::move(fila));
  }
  return true;
}

}  // namespace printing
