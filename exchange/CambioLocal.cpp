/*
 * Builds the Cambio that the targets will receive, in two stages. PreparaCambio first checks the
 * table name and turns each request's literals into column and value pairs; for an insert or
 * update it then reads the local rows again, so what goes out is the stored data and not what the
 * caller held. Rows are read either request by request (LeePorPedido) or by whole keys together
 * (LeeEnSets), and the flag porSets records which. Both readers fill the same row block and,
 * beside it, the request index of each row.
 */
#include "exchange/CambioLocal.h"

#include "data/DB_Dll.h"
#include "exchange/ActualizaGEmpresas.h"
#include "exchange/ColumnasGrupo.h"
#include "exchange/TablasGrupo.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"

#include <QRegularExpression>
#include <QSet>

namespace exchange {

namespace {

void Avisa(const QString& texto) {
  dialogs::MsgBox(texto, dialogs::vbExclamation, QStringLiteral("Atención"));
}

QString NoReplicado(const QString& tabla) {
  return QStringLiteral("No se replicó el cambio de ") + tabla;
}

// The key literals of one request as bound pairs; false (with a notice) when one is no
// literal or names a key column the table lacks.
bool Pedido(const QString& tabla, const QStringList& claves, const QStringList& valores,
            Pares& pares) {
  // The position links a value to its key column, so an empty value is skipped without shifting
  // the rest: 'A', empty, 3 gives conditions on the first and third columns. Values after the
  // sixth are ignored.
  for (int n = 0; n < valores.size() && n < 6; ++n) {
    if (valores.at(n).isEmpty()) continue;
    QVariant v;
    if (n >= claves.size() || !ValorDeLiteral(valores.at(n), v)) {
      Avisa(NoReplicado(tabla) + QStringLiteral(": la clave ") + valores.at(n) +
            QStringLiteral(" no es válida."));
      return false;
    }
    pares.append({claves.at(n), v});
  }
  return true;
}

// True when the pairs cover the full key in key order. A request that left one key value empty has
// fewer pairs and fails here.
bool NombraLaClave(const Pares& p, const QStringList& claves) {
  if (claves.isEmpty() || p.size() != claves.size()) return false;
  for (int i = 0; i < p.size(); ++i)
    if (p.at(i).first.compare(claves.at(i), Qt::CaseInsensitive) != 0) return false;
  return true;
}

QVariantList ValoresDe(const Pares& p) {
  QVariantList v;
  for (const auto& par : p) v << par.second;
  return v;
}

// Shows the first error and clears the list, so the next check on this shared connection sees just
// its own errors.
bool ErrorLocal() {
  if (gDB().gCnn->Errors().Count() == 0) return false;
  Avisa(QStringLiteral("Error en base de datos ") + gDB().gCnn->Errors().Item(0).Description());
  gDB().gCnn->Errors().Clear();
  return true;
}

// The rows one request names, each once, whichever requests name it.
bool LeePorPedido(Cambio& c, const QList<int>& indiceClaves) {
  QStringList lista;
  for (const QString& col : c.columnas) lista << Identificador(col);
  // Declared outside the loop so that it spans the requests: if requests 0 and 1 both find key 5,
  // the row is kept once, under request 0.
  QSet<QString> vistas;
  for (int p = 0; p < c.pedidos.size(); ++p) {
    QVariantList vw;
    const QString w = Condicion(c.pedidos.at(p), c.filtro, vw);
    std::vector<std::vector<QVariant>> filas;
    gDB().gCnn->ExecuteValues(QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) +
                                  QStringLiteral(" FROM ") + Identificador(c.tabla) + w,
                              vw, filas);
    if (ErrorLocal()) return false;
    if (filas.empty()) continue;
    FilasLeidas leidas;
    leidas.Agrega(filas);
    c.filas.columnas = leidas.columnas;
    for (int f = 0; f < leidas.filas(); ++f) {
      // Without the full key among the columns two rows cannot be told apart, so none is dropped
      // as a duplicate.
      if (!indiceClaves.isEmpty()) {
        QVariantList k;
        for (int i : indiceClaves) k << leidas.valor(f, i);
        // The positions in indiceClaves refer to c.columnas, and they fit here because the SELECT
        // lists the columns in that same order.
        const QString clave = ClaveNormal(k);
        if (vistas.contains(clave)) continue;
        vistas.insert(clave);
      }
      // Rows are laid end to end in datos, so one must be appended whole, along with its entry in
      // pedidoDeFila.
      for (int col = 0; col < leidas.columnas; ++col) c.filas.datos.push_back(leidas.valor(f, col));
      c.pedidoDeFila << p;
    }
  }
  return true;
}

bool LeeEnSets(Cambio& c, int& buscadas) {
  QList<QVariantList> claves;
  QSet<QString> vistas;
  for (const Pares& p : c.pedidos) {
    const QVariantList v = ValoresDe(p);
    if (vistas.contains(ClaveNormal(v))) continue;
    vistas.insert(ClaveNormal(v));
    claves << v;
  }
  // Counts distinct keys, not requests, so a key asked for twice is not later reported as a
  // missing row.
  buscadas = static_cast<int>(claves.size());
  QString sql;
  QStringList nombres;
  for (const QString& k : c.claves) nombres << SinCorchetes(k);
  if (!LeeFilasPorClave(gDB().gCnn, c.tabla, c.columnas, nombres, claves, c.filas, sql)) {
    ErrorLocal();
    return false;
  }
  // Rows read by key are not traced to a request; index 0 just keeps this list as long as the
  // rows.
  for (int f = 0; f < c.filas.filas(); ++f) c.pedidoDeFila << 0;
  return true;
}

}  // namespace

bool PreparaCambio(const QString& tabla, int accion, const QList<QStringList>& pedidos,
                   const QString& filtro, Cambio& c) {
  static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // The name becomes part of the SQL text, where it cannot be bound as a value. A schema prefix, a
  // bracket or a space makes it fail: dbo.ARTICULOS is refused.
  if (!nombre.match(tabla).hasMatch()) {
    Avisa(QStringLiteral("No se replicó el cambio: el nombre de tabla ") + tabla +
          QStringLiteral(" no es válido."));
    return false;
  }
  c.tabla = tabla;
  c.accion = accion;
  c.filtro = filtro;
  const QStringList claves = ObtieneCamposClave(tabla).mid(0, 6);
  const bool configuracion =
      tabla.compare(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0;
  for (const QStringList& valores : pedidos) {
    Pares pares;
    // One bad request refuses the whole change, including the good ones before it.
    if (!Pedido(tabla, claves, valores, pares)) return false;
    // Never a whole table: a change names its row.
    if (pares.isEmpty() && filtro.trimmed().isEmpty()) {
      Avisa(NoReplicado(tabla) + QStringLiteral(": falta la clave de la fila."));
      return false;
    }
    // Settings that hold a secret stay in this database.
    bool secreto = false;
    if (configuracion)
      for (const auto& p : pares) secreto = secreto || EsCampoSecreto(tabla, p.second.toString());
    if (!secreto) c.pedidos << pares;
  }
  // Reached with an empty list when each request named a secret setting; nothing is shown, because
  // holding those back is the normal outcome.
  if (c.pedidos.isEmpty()) return false;
  c.columnas = VerificaCampos(tabla, gDB(), {}).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QStringList& locales = c.columnas;
  QList<int> indiceClaves;
  for (const QString& k : claves) {
    const int i = static_cast<int>(locales.indexOf(QRegularExpression(
        QLatin1Char('^') + QRegularExpression::escape(SinCorchetes(k)) + QLatin1Char('$'),
        QRegularExpression::CaseInsensitiveOption)));
    if (i < 0) {
      // A single key column absent from the local table voids the whole key. Both lists are
      // emptied together, which turns off reading by sets and the duplicate check.
      c.claves.clear();
      indiceClaves.clear();
      break;
    }
    c.claves << k;
    indiceClaves << i;
  }
  // Reading by sets needs several requests, no filter and the full key in each. With a two-column
  // key, one request that gives a single value sends the whole change down the request-by-request
  // road.
  c.porSets = filtro.trimmed().isEmpty() && c.pedidos.size() > 1 && !c.claves.isEmpty();
  for (const Pares& p : c.pedidos) c.porSets = c.porSets && NombraLaClave(p, c.claves);
  // Other actions, such as a delete, need just the keys, and the row may no longer exist here.
  // porSets is decided before this return so that it is set for them too.
  if (accion != 1 && accion != 2) return true;
  // Only LeeEnSets raises this. On the other road it stays 0, so the notice about missing rows
  // below cannot appear there. With 5 keys sought and 3 rows found, it names 2.
  int buscadas = 0;
  if (c.porSets ? !LeeEnSets(c, buscadas) : !LeePorPedido(c, indiceClaves)) return false;
  if (c.filas.filas() == 0) {
    Avisa(NoReplicado(tabla) + QStringLiteral(": la fila no está en la base local."));
    return false;
  }
  // The rows still here go out; the notice names how many were not.
  if (c.filas.filas() < buscadas)
    Avisa(NoReplicado(tabla) + QStringLiteral(": ") + QString::number(buscadas - c.filas.filas()) +
          QStringLiteral(" filas no están en la base local."));
  return true;
}

}  // namespace exchange
