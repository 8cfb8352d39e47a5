/*
 * Answers questions about the session from the database behind gDB() and, where that gives
 * nothing, from the settings read with Cfg. The date falls back to a setting or the local clock,
 * and the warehouse to the user's own. The date fallback depends on gUtilizarFechaDia, which
 * CfgMasUsadas loads; until that has run, the fallback is the local clock. The functions keep no
 * state of their own between calls.
 */
#include "session/ModServidor.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

QDateTime ObtieneFechaServidor(bool* DelServidor) {
  DB_Dll& db = gDB();
  QDateTime resultado;
  ado::RecordsetPtr rs;
  // A failed query leaves resultado invalid, which is what selects the fallbacks below.
  vb::IgnoreErrors([&] {
    db.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs);
    if (rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
      // Read as a date, to the second; never through a regional text.
      const QVariant v = rs->Fields(QStringLiteral("fecha")).Value();
      QDateTime d = v.toDateTime();
      // Second chance for a value that arrives as ISO text.
      if (!d.isValid()) d = QDateTime::fromString(v.toString(), Qt::ISODate);
      // Rebuilding the time drops the milliseconds: 10:15:30.750 becomes 10:15:30.
      if (d.isValid())
        resultado =
            QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
    }
  });
  db.CierraRecordset(rs);
  // Set before the fallbacks, so a date from FECHAOPERHASTA also reports false.
  if (DelServidor) *DelServidor = resultado.isValid();
  if (resultado.isValid()) return resultado;
  if (gUtilizarFechaDia) {
    const QString f = vb::Trim(Cfg(QStringLiteral("FECHAOPERHASTA")));
    // A blank or unreadable setting falls through to the clock.
    if (vb::IsDate(f)) return vb::CDate(f);
  }
  return QDateTime::currentDateTime();
}

// In SQL Server a COMMIT lowers @@TRANCOUNT by one and only the outermost makes the work
// permanent, so a count of 3 needs three commits. Without an open connection nothing happens.
void ConfirmaTransaccionesAbiertas() {
  DB_Dll& db = gDB();
  vb::IgnoreErrors([&] {
    if (!db.gCnn || db.gCnn->State() != ado::adStateOpen) return;
    ado::RecordsetPtr rs = db.gCnn->Execute(QStringLiteral("SELECT @@TRANCOUNT"));
    if (!rs || rs->State() != ado::adStateOpen || rs->EOF()) return;
    const long n = static_cast<long>(vb::toNumber(rs->Fields(0).Value()));
    rs->Close();
    for (long i = 0; i < n; ++i) {
      db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
      // Errors left on the connection are shown and the loop goes on; an exception skips the
      // remaining commits.
      if (db.gCnn->Errors().Count() > 0) dialogs::MsgBox(db.gCnn->Errors()(0).Description());
    }
  });
}

// The flag may come as a word or a number: "True" and "Verdadero" mean yes, "False" and "Falso"
// no, otherwise a nonzero number means yes. An empty value means no.
bool EsUsuarioAdministrador(QString& Usuario) {
  const QString v = vb::Trim(gDB().DatosTabla(QStringLiteral("TA_USUARIOS"), Usuario,
                                              QStringLiteral("ADMINISTRADOR"),
                                              QStringLiteral("NOMBRE"), 8, QString(), true, false));
  if (v.isEmpty()) return false;
  if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
      v.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0)
    return true;
  if (v.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
      v.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0)
    return false;
  // Error 13 is Visual Basic's type mismatch; the caller must be ready for it when the column
  // holds other text.
  if (!gUtiles().EsNumerico(v)) throw vb::RuntimeError(13);
  return gUtiles().ConvierteDoble(v) != 0;
}

// Tries the warehouses associated with the business unit, then the unit's list of warehouses, then
// the user's own. MotivoDiferencias and DiferenciasBloqueadas are written only when the unit's row
// is found; otherwise they keep what the caller passed.
QString ObtieneDepositosUsuario(QString& Usuario, bool& Diferencia, QString& MotivoDiferencias,
                                bool& DiferenciasBloqueadas) {
  DB_Dll& db = gDB();
  const Dll_Utiles& u = gUtiles();
  const QString centro = vb::Trim(Cfg(QStringLiteral("DEPOSITO_CENTRODISTRIBUCION")));
  const QString defecto = vb::Trim(Cfg(QStringLiteral("DepositoDefault")));
  const QString propio =
      db.DatosTabla(QStringLiteral("TA_USUARIOS"), Usuario, QStringLiteral("IDDEPOSITO"),
                    QStringLiteral("NOMBRE"), 8, QString(), true, false);
  QString unidad = db.DatosTabla(QStringLiteral("TA_USUARIOS"), Usuario, QStringLiteral("UNEGOCIO"),
                                 QStringLiteral("NOMBRE"), 8, QString(), true, false);
  // A user without a unit takes the one in the settings.
  if (vb::Trim(unidad).isEmpty()) unidad = Cfg(QStringLiteral("UNEGOCIO"));

  QString resultado;
  ado::RecordsetPtr rs;
  db.AbrirRecordset(
      QStringLiteral("SELECT * FROM v_ta_unidadnegocio with(nolock) WHERE codigo = ") +
          db.SQLValue(u.FormateaCodigo(unidad, 4), QStringLiteral("'")) +
          QStringLiteral(" AND depositosasociados IS NOT NULL AND "
                         "depositosasociados <> ''"),
      rs);
  if (rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
    // Diferencia picks the column: the warehouse for differences or the associated ones.
    resultado = u.ObtieneValorCampo(rs->Fields(Diferencia ? QStringLiteral("IDDEPOSITODIF")
                                                          : QStringLiteral("DEPOSITOSASOCIADOS")));
    MotivoDiferencias = u.ObtieneValorCampo(rs->Fields(QStringLiteral("MOTIVOPARADIFERENCIAS")));
    const QString modifica = u.ObtieneValorCampo(rs->Fields(QStringLiteral("MODIFICADIFERENCIAS")));
    // Empty and 0 both block; only a nonzero value unblocks.
    DiferenciasBloqueadas =
        modifica.isEmpty()
            ? true
            : !(vb::toNumber(rs->Fields(QStringLiteral("MODIFICADIFERENCIAS")).Value()) != 0);
    db.CierraRecordset(rs);
  } else {
    db.CierraRecordset(rs);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM @admin_v_ta_deposito with(nolock) WHERE "
                                     "UNIDADNEGOCIO = ") +
                          db.SQLValue(unidad, QStringLiteral("'")) +
                          QStringLiteral(" ORDER BY IDDEPOSITO"),
                      rs);
    bool vistoDefecto = false;
    bool hayFilas = false;
    // Stops at the distribution centre or the user's own warehouse, whichever comes first by
    // IDDEPOSITO. With neither in the list, resultado ends as the last row.
    while (rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
      hayFilas = true;
      resultado = u.ObtieneValorCampo(rs->Fields(QStringLiteral("IdDeposito")));
      const QString c = vb::Trim(resultado);
      if (c.compare(centro, Qt::CaseInsensitive) == 0) {
        resultado = centro;
        break;
      }
      if (c.compare(vb::Trim(propio), Qt::CaseInsensitive) == 0) {
        resultado = propio;
        break;
      }
      if (c.compare(defecto, Qt::CaseInsensitive) == 0) vistoDefecto = true;
      rs->MoveNext();
    }
    db.CierraRecordset(rs);
    // The default replaces the result only if the walk passed it, and never the centre. With rows
    // 1, 2, 3 and own warehouse 2, default 1 gives 1, but default 3 gives 2, because the walk
    // stopped before reaching it.
    if (hayFilas && vb::Trim(resultado).compare(centro, Qt::CaseInsensitive) != 0 &&
        !defecto.isEmpty() && vb::Trim(resultado).compare(defecto, Qt::CaseInsensitive) != 0 &&
        vistoDefecto)
      resultado = defecto;
  }
  return resultado.isEmpty() ? propio : resultado;
}
