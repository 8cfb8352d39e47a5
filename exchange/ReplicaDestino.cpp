/*
 * Carries one change to one target database as a single transaction and reports what stops it.
 * ReplicaEnDestino connects the group's shared connection, checks the target's columns, lets
 * EscrituraDestino do the writing and then commits. A refused step fills a Rechazo, which Informa
 * shows after Deshace has rolled back. Condicion, Identificador and SinCorchetes are the helpers
 * for building SQL text and comparing column names.
 */
#include "exchange/ReplicaDestino.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGrabacion.h"
#include "exchange/ColumnasGrupo.h"
#include "exchange/EscrituraDestino.h"
#include "exchange/FallaDestino.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/tsql/SchemaCache.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"

namespace exchange {

namespace {

// Chooses one of three reports: the text TextoRechazo has for the case, a plain box for a failed
// insert, or the general error. Only the last is recorded through GrabaAuxErr, as the others
// return first.
void Informa(const Rechazo& r, const Destino& d) {
  // The progress sign is closed before any message box opens.
  gDisplay().CartelCerrar();
  DB_Dll& g = gDBGrupo();
  const QString propio = TextoRechazo(r, d.nombre, g.gDBName, g.gServidor);
  if (!propio.isEmpty()) {
    dialogs::MsgBox(propio, dialogs::vbExclamation, QStringLiteral("Atención"));
    return;
  }
  if (r.enInsert) {
    dialogs::MsgBox(QStringLiteral("Error en base de datos ") + r.descripcion,
                    dialogs::vbInformation, QStringLiteral("Atencion"));
    return;
  }
  // The statement carries markers, never the values: nothing secret reaches AUX_ERR.
  QString proceso = NombreEjecutable() + QLatin1Char('/') + g.gServidor;
  GrabaAuxErr(r.sql, proceso, r.nativo, r.descripcion);
  dialogs::MsgBox(r.descripcion + QLatin1Char('\n') +
                      QStringLiteral("No se pudo actualizar la base de datos ") + g.gDBName +
                      QStringLiteral(" Server: ") + g.gServidor,
                  dialogs::vbCritical, QStringLiteral("Atención"));
}

void Deshace(const ado::ConnectionPtr& cnn) {
  vb::IgnoreErrors([&] {
    // The server may have ended the transaction itself on an error, and a ROLLBACK without one
    // would raise another. A failing rollback is ignored so that it does not hide the first fault.
    if (cnn->tranCount() > 0) cnn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
  });
  // The connection's errors are gone after this, so Informa works from the Rechazo alone.
  cnn->Errors().Clear();
}

// The target's columns, or the reason it cannot take the change.
bool ColumnasDelDestino(const Cambio& c, DB_Dll& g, QStringList& todas, Rechazo& rechazo) {
  todas = VerificaCampos(c.tabla, g, {}).split(QLatin1Char(','), Qt::SkipEmptyParts);
  if (todas.isEmpty()) {
    rechazo.descripcion = QStringLiteral("La tabla ") + c.tabla + QStringLiteral(" no existe.");
    return false;
  }
  for (const QString& k : c.claves)
    if (!todas.contains(SinCorchetes(k), Qt::CaseInsensitive)) {
      rechazo.descripcion = QStringLiteral("La tabla ") + c.tabla +
                            QStringLiteral(" no tiene la columna ") + k + QLatin1Char('.');
      return false;
    }
  return true;
}

}  // namespace

// Starts from the filter, adding WHERE if it lacks it, and joins each pair with AND. An empty
// filter with pairs A and B gives " WHERE [A] = ? AND [B] = ?"; no filter and no pairs give an
// empty text, which means no condition at all. Values are appended to valores in marker order.
QString Condicion(const Pares& pares, const QString& filtro, QVariantList& valores) {
  QString w;
  if (!filtro.trimmed().isEmpty())
    w = filtro.contains(QLatin1String("WHERE "), Qt::CaseInsensitive)
            ? QLatin1Char(' ') + filtro
            : QStringLiteral(" WHERE ") + filtro;
  for (const auto& p : pares) {
    w += w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    w += Identificador(p.first) + QStringLiteral(" = ?");
    valores << p.second;
  }
  return w;
}

// An unknown column gives an invalid QVariant, which also reads as null.
QVariant FilaLocal::valor(const QString& columna) const {
  for (int i = 0; i < columnas.size(); ++i)
    if (columnas.at(i).compare(columna, Qt::CaseInsensitive) == 0) return valores.at(i);
  return QVariant();
}

QString Identificador(const QString& nombre) {
  return nombre.startsWith(QLatin1Char('[')) ? nombre
                                             : QLatin1Char('[') + nombre + QLatin1Char(']');
}

QString SinCorchetes(const QString& nombre) {
  return QString(nombre).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

Resultado ReplicaEnDestino(const Cambio& c, Destino d) {
  // The target is reached for this change only: its file is not held after it.
  struct Cierre {
    ~Cierre() { gDBGrupo().CierraConexion(); }
  } cierre;
  DB_Dll& g = gDBGrupo();
  if (!AbreConexionGrupo(d.servidor, d.base, d.usuario, d.clave, false)) {
    // A target without a password fails without a box, but still counts as Fallido.
    if (!d.clave.isEmpty())
      dialogs::MsgBox(TextoSinConexion(d.nombre, g.gDBName, g.gServidor, g.gCnn->Errors()),
                      dialogs::vbInformation, QStringLiteral("Aviso al operador"));
    return Resultado::Fallido;
  }
  const ado::ConnectionPtr cnn = g.gCnn;
  LimitaEspera(cnn);
  Rechazo rechazo;
  QStringList todas;
  // Checked before the transaction begins, so this way out has nothing to undo.
  if (!ColumnasDelDestino(c, g, todas, rechazo)) {
    Informa(rechazo, d);
    return Resultado::Fallido;
  }
  try {
    // From here bien links the steps: the first refusal skips the rest, the commit included, and
    // falls through to Deshace and Informa.
    bool bien = Ejecuta(cnn, QStringLiteral("BEGIN TRANSACTION"), {}, rechazo);
    // The transaction holds the target's write lock: no other station changes its schema
    // until the commit, so its version is read once, not before every row's statement.
    const tsql::SchemaCheckHold unaVez;
    EscrituraDestino escritura(c, d, cnn, todas);
    // Actions 1 and 2 write rows and 3 deletes them, the last only if the third flag is "1". With
    // flags "110" a delete touches nothing, the empty transaction commits and the result is
    // Escrito.
    if (bien && (c.accion == 1 || c.accion == 2))
      bien = escritura.InsertaOActualiza(rechazo);
    else if (bien && c.accion == 3 && d.flags.size() >= 3 && d.flags.at(2) == QLatin1Char('1'))
      bien = escritura.Borra(rechazo);
    if (bien) bien = Ejecuta(cnn, QStringLiteral("COMMIT TRANSACTION"), {}, rechazo);
    if (bien) return Resultado::Escrito;
  } catch (...) {
    Deshace(cnn);
    throw;
  }
  Deshace(cnn);
  Informa(rechazo, d);
  return Resultado::Fallido;
}

}  // namespace exchange
