/*
 * Reads and writes settings as rows with a main value (VALOR) and an auxiliary one (VALORAUX), in
 * the session database, where the table name can change, and in the statistics database, where it
 * is fixed. The readers build a SELECT and hand it to leeFila(); the writers fill a
 * FilaConfiguracion and hand it to grabaFila(). Both turn a fault into an error box whose answer
 * decides how to go on. A cache keyed by table, group and key stands in front of Cfg(), but
 * CfgCacheHabilitado() returns false, so Cfg() reads the table and the preload returns at once.
 */
#include "session/ModConfiguracion.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QHash>
#include <QPair>

#include <memory>
#include <optional>

// Can be blank until tablaConfiguracion() has run, so take the name from that function rather than
// from here.
QString gTablaConfiguracion;
// Set when the preload's loop ends without a fault; emptying the cache with a blank key resets it.
bool gCacheCfgCargada = false;

namespace {

// Also the fixed table of the statistics functions, which pay no attention to gTablaConfiguracion.
const QString kTablaPorDefecto = QStringLiteral("TA_CONFIGURACION");

// The optional tells a cache that was never created from an empty one. Code that dereferences it
// must run CfgCacheCrear() first or test it. Each pair holds VALOR, then VALORAUX.
std::optional<QHash<QString, QPair<QString, QString>>>& cache() {
  static std::optional<QHash<QString, QPair<QString, QString>>> c;
  return c;
}

// Writes the default back into the global, so code that joins the global into SQL afterwards finds
// a real name. A name made only of blanks counts as blank.
QString tablaConfiguracion() {
  if (vb::Trim(gTablaConfiguracion).isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
  return gTablaConfiguracion;
}

// For DATOS, Cfg() and escribeFila() leave the group out of the WHERE, so a row stored under
// another group is found too.
bool esDatos(const QString& grupo) {
  return grupo.compare(QStringLiteral("DATOS"), Qt::CaseInsensitive) == 0;
}

// Keys, groups and values enter the SQL text through here; only the table name is joined as it
// stands.
QString literal(DB_Dll& db, const QString& texto) {
  return db.SQLValue(texto, QStringLiteral("'"));
}

// For these two keys the readers turn the whole statement into upper case, the literals inside it
// included.
bool esFechaRango(const QString& clave) {
  const QString c = vb::Trim(clave);
  return c.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
         c.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0;
}

// Reads VALOR and VALORAUX of the first row; " " and "" when there is none. A fault is
// answered in the error box: retry reads again, ignore keeps what was read, anything else
// gives empty text.
QString leeFila(DB_Dll& db, const QString& sql, QString& aux, bool& hayFila,
                const QString& rutina) {
  // Cleared first, so that a fault or a recordset that did not open reports no row.
  hayFila = false;
  ado::RecordsetPtr rs;
  QString valor;
  vb::ErrorAnswer respuesta = vb::ErrorAnswer::Next;
  vb::RunStep(
      [&] {
        db.AbrirRecordset(sql, rs, db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly,
                          ado::adOptionUnspecified, true);
        // Leaves valor empty, which is not the same as the one blank of a missing row; CfgAux
        // relies on the difference.
        if (!rs || rs->State() != ado::adStateOpen) return;
        if (rs->EOF()) {
          valor = QStringLiteral(" ");
          aux.clear();
        } else {
          valor = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("VALOR")));
          aux = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("VALORAUX")));
          // Set last: true means that both columns were read.
          hayFila = true;
        }
      },
      [&](int) {
        respuesta = vb::AnswerOfBox(InformaError(ErrorActual(), 18, rutina));
        return respuesta;
      });
  // With an ignored fault valor keeps what was assigned before it, for instance VALOR when only
  // VALORAUX failed.
  if (respuesta == vb::ErrorAnswer::Leave) valor.clear();
  db.CierraRecordset(rs);
  return valor;
}

// One row to write and the way to find it. GrabaDfg and GrabaCfgKV fill it by position, so a field
// added or moved here must be matched in both lists.
struct FilaConfiguracion {
  QString tabla;
  QString clave;
  QVariant valor;
  QString valorAux;
  bool politicaNegocio = false;
  QString grupo;
  // Trims both VALOR and VALORAUX before they are compared and stored.
  bool recorta = true;
  // Deletes the row found; the value fields are then not used.
  bool borra = false;
  bool porClaveSola = false;  // the statistics table: by key whatever the group
  // Trims VALORAUX even when recorta is false.
  bool recortaAuxSiempre = false;
};

// Compared as stored: a null or a padded text is not the value and gets written.
bool TextoIgual(const ado::Field& campo, const QString& texto) {
  // Null is tested apart because a null QVariant converts to an empty string and would pass for an
  // empty texto.
  const QVariant v = campo.Value();
  return !v.isNull() && v.toString() == texto;
}

// A null aux means that the caller brings no auxiliary text: VALORAUX is not compared, just as the
// write would not touch it. A null PoliticaNegocio counts as different, so the row gets written
// with a real true or false.
bool FilaIgual(ado::Recordset& rs, const QString& grupo, const QString& clave, const QString& valor,
               bool politica, const QString* aux) {
  const QVariant p = rs.Fields(QStringLiteral("PoliticaNegocio")).Value();
  return TextoIgual(rs.Fields(QStringLiteral("GRUPO")), grupo) &&
         TextoIgual(rs.Fields(QStringLiteral("CLAVE")), clave) &&
         TextoIgual(rs.Fields(QStringLiteral("VALOR")), valor) && !p.isNull() &&
         p.toBool() == politica &&
         (!aux || TextoIgual(rs.Fields(QStringLiteral("VALORAUX")), *aux));
}

// One write of the row through the recordset; a refusal of the server is raised.
void escribeFila(DB_Dll& db, const FilaConfiguracion& f) {
  // The key is stored trimmed: it is looked up trimmed too, or the write would add a twin
  // that Cfg never reads.
  const QString clave = vb::Trim(f.clave);
  QString sql = QStringLiteral("SELECT * FROM ") + f.tabla +
                QStringLiteral(" with(nolock) WHERE CLAVE = ") + literal(db, clave);
  // Without the group filter a row of another group is taken over. Example: key X stored under
  // VENTAS and written with DATOS is found by its key, differs in GRUPO and ends up under DATOS.
  if (!f.porClaveSola && !esDatos(f.grupo))
    sql += QStringLiteral(" AND GRUPO = ") + literal(db, f.grupo);
  // The same recordset is later changed with AddNew, Update or Delete, so it can't be opened
  // read-only like the one in leeFila().
  auto rs = std::make_shared<ado::Recordset>();
  if (!rs->Open(sql, db.gCnn, ado::adOpenDynamic, ado::adLockOptimistic))
    LanzaErrorDe(*db.gCnn, ado::adErrInvalidConnection);
  if (f.borra) {
    // Deleting a key that is not there leaves the table as it is.
    const bool borrada = rs->EOF() || rs->Delete();
    // Closed before the error is raised, so a refused delete leaves no recordset open.
    rs->Close();
    if (!borrada) LanzaErrorDe(*db.gCnn, ado::adErrInvalidConnection);
    return;
  }
  const Dll_Utiles& u = gUtiles();
  const QString grupo = u.ObtieneValorCampo(QVariant(f.grupo));
  const QString claveGrabada = vb::UCase(clave);
  const QString valor = u.ObtieneValorCampo(f.valor);
  const QString valorGrabado = f.recorta ? vb::Trim(valor) : valor;
  // An empty text leaves the stored VALORAUX alone, so passing one does not clear it. The test
  // comes before the trim: a text of one blank counts as given and, when trimmed, is stored as
  // empty.
  const bool conAux = !f.valorAux.isEmpty();
  const QString aux = (f.recorta || f.recortaAuxSiempre) ? vb::Trim(f.valorAux) : f.valorAux;
  // A row that already holds every value is left alone: the write would change nothing and
  // still wait on the disk (the start-up rewrites its defaults at every run).
  if (!rs->EOF() && FilaIgual(*rs, grupo, claveGrabada, valorGrabado, f.politicaNegocio,
                              conAux ? &aux : nullptr)) {
    rs->Close();
    return;
  }
  // When rows match, the first one is overwritten and the others stay as they are.
  if (rs->EOF()) rs->AddNew();
  rs->Fields(QStringLiteral("GRUPO")) = grupo;
  rs->Fields(QStringLiteral("CLAVE")) = claveGrabada;
  rs->Fields(QStringLiteral("VALOR")) = valorGrabado;
  rs->Fields(QStringLiteral("PoliticaNegocio")) = f.politicaNegocio;
  if (conAux) rs->Fields(QStringLiteral("VALORAUX")) = aux;
  // The result is held until the recordset is closed; only then is a refusal raised.
  const bool grabada = rs->Update();
  rs->Close();
  if (!grabada) LanzaErrorDe(*db.gCnn, ado::adErrInvalidConnection);
}

// The write shared by GrabaDfg and GrabaCfgKV. Without an open connection nothing is
// written; a refused write is shown in the error box (retry writes again). True when the
// row was written.
bool grabaFila(DB_Dll& db, const FilaConfiguracion& f, const QString& rutina) {
  if (!db.gCnn || db.gCnn->State() != ado::adStateOpen) return false;
  // escribeFila() opens its own recordset, so a retry looks the row up afresh instead of resuming
  // a half-done write.
  return vb::RunStep([&] { escribeFila(db, f); },
                     [&](int) { return vb::AnswerOfBox(InformaError(ErrorActual(), 18, rutina)); });
}

}  // namespace

QString Cfg(const QString& Clave, const QString& Grupo) {
  QString aux;
  return Cfg(Clave, aux, Grupo);
}

// Without an open session database the answer is empty text and ValorAux keeps what the caller had
// in it. A missing row gives one blank instead, so trim the result before testing it for empty.
QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo) {
  DB_Dll& db = gDB();
  if (!db.gOpenFlag) return QString();
  const QString tabla = tablaConfiguracion();
  if (CfgCacheHabilitado()) {
    QString v;
    if (CfgCacheObtener(Clave, v, ValorAux, Grupo)) return v;
  }
  QString sql = QStringLiteral("SELECT VALOR, VALORAUX FROM ") + tabla +
                QStringLiteral(" with(nolock) WHERE CLAVE = ") + literal(db, vb::Trim(Clave));
  if (!esDatos(Grupo)) sql += QStringLiteral(" AND GRUPO = ") + literal(db, Grupo);
  if (esFechaRango(Clave)) sql = sql.toUpper();
  bool hayFila = false;
  QString valor = leeFila(db, sql, ValorAux, hayFila, QStringLiteral("Cfg"));
  // A missing, blank or unreadable THEME becomes "1". This comes before the cache is filled, so a
  // cached answer carries the default too.
  if (Clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(valor).isEmpty())
    valor = QStringLiteral("1");
  if (CfgCacheHabilitado()) CfgCacheGuardar(Clave, valor, ValorAux, Grupo);
  return valor;
}

// Searches by key and, when Valor is given, also by VALOR; it uses neither group nor cache.
QString CfgAux(const QString& Clave, const QString& Valor) {
  DB_Dll& db = gDB();
  QString sql = QStringLiteral("SELECT VALOR, VALORAUX FROM ") + tablaConfiguracion() +
                QStringLiteral(" with(nolock) WHERE CLAVE = ") + literal(db, vb::Trim(Clave));
  if (!Valor.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + literal(db, Valor);
  if (esFechaRango(Clave)) sql = sql.toUpper();
  QString aux;
  bool hayFila = false;
  const QString valor = leeFila(db, sql, aux, hayFila, QStringLiteral("CfgAux"));
  // leeFila() gives " " for a missing row and empty text when nothing could be read; the caller
  // gets the same distinction.
  if (!hayFila) return valor.isEmpty() ? QString() : QStringLiteral(" ");
  return aux;
}

bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux,
              bool PoliticaNegocio, const QString& Grupo, bool Recorta, bool Borra) {
  const bool grabada = grabaFila(gDB(),
                                 {tablaConfiguracion(), Clave, Valor, ValorAux, PoliticaNegocio,
                                  Grupo, Recorta, Borra, false, false},
                                 QStringLiteral("GrabaDfg"));
  // Dropped even if the write was refused: the next read then goes to the table. A blank Clave
  // empties the whole cache.
  CfgCacheQuitar(Clave, Grupo);
  return grabada;
}

QString CfgKV(const QString& Clave) {
  QString aux;
  return CfgKV(Clave, aux);
}

// Unlike Cfg() it has no group and no cache, and does not test gOpenFlag before reading.
QString CfgKV(const QString& Clave, QString& ValorAux) {
  DB_Dll& db = gDBKV();
  QString sql = QStringLiteral("SELECT VALOR, VALORAUX FROM ") + kTablaPorDefecto +
                QStringLiteral(" with(nolock) WHERE CLAVE = ") + literal(db, vb::Trim(Clave));
  if (esFechaRango(Clave)) sql = sql.toUpper();
  bool hayFila = false;
  QString valor = leeFila(db, sql, ValorAux, hayFila, QStringLiteral("CfgKV"));
  if (Clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(valor).isEmpty())
    valor = QStringLiteral("1");
  return valor;
}

// The row is found by key alone, yet Grupo is still stored, so writing with another group moves
// the row there.
bool GrabaCfgKV(const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool Recorta) {
  return grabaFila(gDBKV(),
                   {kTablaPorDefecto, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, Recorta,
                    false, true, true},
                   QStringLiteral("GrabaCfgKV"));
}

// --- Cache ---

bool CfgCacheHabilitado() { return false; }

// Leaves an existing cache and its entries untouched, so it can be called before each use.
void CfgCacheCrear() {
  if (!cache()) cache().emplace();
}

// Example: table TA_CONFIGURACION, group " datos" and key "Theme" give
// "TA_CONFIGURACION|DATOS|THEME". With the table in the key, changing gTablaConfiguracion does not
// bring up entries of the former table.
QString CfgCacheClave(const QString& Clave, const QString& Grupo) {
  const QString tabla = tablaConfiguracion();
  return vb::UCase(vb::Trim(tabla)) + QLatin1Char('|') + vb::UCase(vb::Trim(Grupo)) +
         QLatin1Char('|') + vb::UCase(vb::Trim(Clave));
}

void CfgCachePrecargarConfiguracion(bool Forzar) {
  if (!CfgCacheHabilitado() || !gDB().gOpenFlag) return;
  // Called for its effect on gTablaConfiguracion, which is joined into the SELECT below and must
  // not be blank.
  tablaConfiguracion();
  CfgCacheCrear();
  if (gCacheCfgCargada && !Forzar) return;
  cache()->clear();
  DB_Dll& db = gDB();
  ado::RecordsetPtr rs;
  // A fault stops the load silently: the entries loaded so far stay, and a key that is absent is a
  // miss that Cfg() looks up in the table.
  vb::IgnoreErrors([&] {
    db.AbrirRecordset(QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX FROM ") +
                          gTablaConfiguracion + QStringLiteral(" with(nolock)"),
                      rs);
    while (rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
      QString grupo = vb::Trim(gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("GRUPO"))));
      // Filed under the group that Cfg() asks for by default; under a blank group that lookup
      // would miss it.
      if (grupo.isEmpty()) grupo = QStringLiteral("DATOS");
      const QString valor = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("VALOR")));
      const QString aux = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("VALORAUX")));
      // Long values are always read from the table.
      if (valor.toUtf8().size() <= 8000 && aux.toUtf8().size() <= 8000)
        CfgCacheGuardar(gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("CLAVE"))), valor,
                        aux, grupo);
      rs->MoveNext();
    }
    gCacheCfgCargada = true;
  });
  db.CierraRecordset(rs);
}

// On a miss both outputs keep what they held.
bool CfgCacheObtener(const QString& Clave, QString& Valor, QString& ValorAux,
                     const QString& Grupo) {
  CfgCacheCrear();
  const auto it = cache()->constFind(CfgCacheClave(Clave, Grupo));
  if (it == cache()->constEnd()) return false;
  Valor = it->first;
  ValorAux = it->second;
  return true;
}

void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux,
                     const QString& Grupo) {
  CfgCacheCrear();
  cache()->insert(CfgCacheClave(Clave, Grupo), qMakePair(Valor, ValorAux));
}

// A blank key empties everything and lowers the loaded flag, so a preload without Forzar reads the
// table again.
void CfgCacheQuitar(const QString& Clave, const QString& Grupo) {
  if (!cache()) return;
  if (vb::Trim(Clave).isEmpty()) {
    cache()->clear();
    gCacheCfgCargada = false;
    return;
  }
  cache()->remove(CfgCacheClave(Clave, Grupo));
}
