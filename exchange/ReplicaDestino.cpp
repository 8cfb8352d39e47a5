#include "exchange/ReplicaDestino.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGrabacion.h"
#include "exchange/ActualizaGEmpresas.h"
#include "exchange/ColumnasGrupo.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QCoreApplication>

#include <stdexcept>

namespace exchange {

namespace {

// A statement the target refused: the text that ran (markers only) and its first error.
struct Rechazo {
  QString sql;
  QString descripcion;
  long nativo = 0;
  bool enInsert = false;
};

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Runs one bound statement; a refusal goes into rechazo and answers false.
bool Ejecuta(const ado::ConnectionPtr& cnn, const QString& sql, const QVariantList& valores,
             Rechazo& rechazo, ado::RecordsetPtr* rs = nullptr) {
  ado::RecordsetPtr r = EjecutaConValores(cnn, sql, valores);
  if (cnn->Errors().Count() > 0) {
    rechazo.sql = sql;
    rechazo.descripcion = cnn->Errors().Item(0).Description();
    rechazo.nativo = cnn->Errors().Item(0).NativeError();
    return false;
  }
  if (rs) *rs = r;
  return true;
}

bool Excluida(const QString& c, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Target columns the local table also has, leaving out the given names and the secrets.
QStringList Comunes(const Cambio& c, const QStringList& destino,
                    std::initializer_list<const char*> fuera) {
  QStringList r;
  const QStringList& locales = c.filas.first().columnas;
  for (const QString& col : destino)
    if (!Excluida(col, fuera) && locales.contains(col, Qt::CaseInsensitive) &&
        !EsCampoSecreto(c.tabla, col))
      r << col;
  return r;
}

bool InsertaOActualiza(const Cambio& c, const FilaLocal& fila, const QStringList& todas,
                       const Destino& d, const ado::ConnectionPtr& cnn, Rechazo& rechazo) {
  QList<QPair<QString, QVariant>> pares;
  for (const QString& k : c.claves) pares.append({k, fila.valor(k)});
  QVariantList vw;
  const QString w = Condicion(c.claves.isEmpty() ? c.condicion : pares,
                              c.claves.isEmpty() ? c.filtro : QString(), vw);
  const QStringList actualizables =
      Comunes(c, todas, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"});
  QStringList lista;
  for (const QString& col : actualizables) lista << Identificador(col);
  ado::RecordsetPtr rs;
  if (!Ejecuta(cnn,
               QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                   Identificador(c.tabla) + w,
               vw, rechazo, &rs))
    return false;
  if (!rs || rs->State() != ado::adStateOpen || rs->EOF()) {
    if (!d.flags.startsWith(QLatin1Char('1'))) return true;
    const QStringList columnas =
        Comunes(c, todas, {"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES", "IMAGE"});
    QStringList nombres, marcas;
    QVariantList valores;
    for (const QString& col : columnas) {
      nombres << Identificador(col);
      marcas << QStringLiteral("?");
      valores << fila.valor(col);
    }
    rechazo.enInsert = true;
    return Ejecuta(cnn,
                   QStringLiteral("INSERT INTO ") + Identificador(c.tabla) + QStringLiteral(" (") +
                       nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                       marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   valores, rechazo);
  }
  if (d.flags.size() < 2 || d.flags.at(1) != QLatin1Char('1')) return true;
  // Compared with the letter case: a change of case alone is a change.
  QStringList asignaciones;
  QVariantList valores;
  for (const QString& col : actualizables) {
    const QVariant local = fila.valor(col);
    if (Texto(rs->Fields(col).Value()) == Texto(local)) continue;
    asignaciones << Identificador(col) + QStringLiteral(" = ?");
    valores << local;
  }
  if (asignaciones.isEmpty()) return true;
  return Ejecuta(cnn,
                 QStringLiteral("UPDATE ") + Identificador(c.tabla) + QStringLiteral(" SET ") +
                     asignaciones.join(QStringLiteral(", ")) + w,
                 valores + vw, rechazo);
}

void Informa(const Rechazo& r) {
  gDisplay().CartelCerrar();
  DB_Dll& g = gDBGrupo();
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
    if (cnn->tranCount() > 0) cnn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
  });
  cnn->Errors().Clear();
}

}  // namespace

QString Condicion(const QList<QPair<QString, QVariant>>& pares, const QString& filtro,
                  QVariantList& valores) {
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

QVariant FilaLocal::valor(const QString& columna) const {
  for (int i = 0; i < columnas.size(); ++i)
    if (columnas.at(i).compare(columna, Qt::CaseInsensitive) == 0) return valores.at(i);
  return QVariant();
}

QString Identificador(const QString& nombre) {
  return nombre.startsWith(QLatin1Char('[')) ? nombre
                                             : QLatin1Char('[') + nombre + QLatin1Char(']');
}

Resultado ReplicaEnDestino(const Cambio& c, Destino d) {
  if (!AbreConexionGrupo(d.servidor, d.base, d.usuario, d.clave)) return Resultado::Fallido;
  DB_Dll& g = gDBGrupo();
  const ado::ConnectionPtr cnn = g.gCnn;
  const QStringList todas =
      VerificaCampos(c.tabla, g, {}).split(QLatin1Char(','), Qt::SkipEmptyParts);
  Rechazo rechazo;
  if (todas.isEmpty()) {
    rechazo.descripcion = QStringLiteral("La tabla ") + c.tabla + QStringLiteral(" no existe.");
    Informa(rechazo);
    return Resultado::Fallido;
  }
  for (const QString& k : c.claves)
    if (!todas.contains(QString(k).remove(QLatin1Char('[')).remove(QLatin1Char(']')),
                        Qt::CaseInsensitive)) {
      rechazo.descripcion = QStringLiteral("La tabla ") + c.tabla +
                            QStringLiteral(" no tiene la columna ") + k + QLatin1Char('.');
      Informa(rechazo);
      return Resultado::Fallido;
    }
  try {
    Ejecuta(cnn, QStringLiteral("BEGIN TRANSACTION"), {}, rechazo);
    bool bien = rechazo.descripcion.isEmpty();
    if (bien && (c.accion == 1 || c.accion == 2)) {
      for (const FilaLocal& fila : c.filas) {
        QCoreApplication::processEvents();
        if (!(bien = InsertaOActualiza(c, fila, todas, d, cnn, rechazo))) break;
      }
    } else if (bien && c.accion == 3 && d.flags.size() >= 3 && d.flags.at(2) == QLatin1Char('1')) {
      QVariantList vw;
      const QString w = Condicion(c.condicion, c.filtro, vw);
      bien = Ejecuta(cnn, QStringLiteral("DELETE FROM ") + Identificador(c.tabla) + w, vw, rechazo);
    }
    if (bien) bien = Ejecuta(cnn, QStringLiteral("COMMIT TRANSACTION"), {}, rechazo);
    if (bien) return Resultado::Escrito;
  } catch (...) {
    Deshace(cnn);
    throw;
  }
  Deshace(cnn);
  Informa(rechazo);
  return Resultado::Fallido;
}

}  // namespace exchange
