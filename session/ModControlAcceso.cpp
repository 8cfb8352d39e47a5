/*
 * Keeps the session's row in the access log. The entry works out the user's task, inserts the row
 * and keeps its identity in gIdControlAcceso; the exit uses that number to stamp EGRESO on the
 * same row, so the entry has to come first. Faults of the entry are swallowed, so a session can
 * start without a row in the log.
 */
#include "session/ModControlAcceso.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "data/ModGrabacion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/ModSesion.h"

// Upper-case MM is the month and lower-case mm the minutes, on a 24-hour clock; seconds are
// dropped. Example: 5 March 2024 at 14:07:59 gives "05/03/24 14:07".
QString FechaHoraRegistro(const QDateTime& momento) {
  return momento.toString(QStringLiteral("dd/MM/yy hh:mm"));
}

// Proceso is also an output: an empty one comes back holding the name of the executable.
void RegistraIngresoTarea(QString& Proceso) {
  DB_Dll& db = gDB();
  if (Proceso.isEmpty()) Proceso = NombreEjecutable();
  // The fallback is stored in the global, so code that runs later sees the database user as the
  // session's user.
  if (gUsuarioLogeado.isEmpty()) gUsuarioLogeado = db.gUsuario;
  QString tarea;
  // The first menu entry assigned to the user whose Proceso contains this one gives the task name.
  // A fault here leaves the task empty and the row is still inserted below.
  vb::IgnoreErrors([&] {
    ado::RecordsetPtr rs;
    db.AbrirRecordset(
        QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                       "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
                       "TA_MENU.Clave WHERE TA_TAREAS.USUARIO = ") +
            db.SQLValue(gUsuarioLogeado, QStringLiteral("'")) +
            QStringLiteral(" AND TA_MENU.Proceso LIKE ") +
            db.SQLValue(QStringLiteral("%") + Proceso + QStringLiteral("%"), QStringLiteral("'")),
        rs);
    if (rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
      tarea = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Nombre")));
    } else {
      // A session of the suite's own database login records the program as its task.
      const QString suite = AjusteSesion(QStringLiteral("LOGIN_SUITE"));
      if (db.gUsuario.compare(db.gDBName, Qt::CaseInsensitive) == 0 ||
          (!suite.isEmpty() && db.gUsuario.compare(suite, Qt::CaseInsensitive) == 0))
        tarea = NombreEjecutable();
    }
    db.CierraRecordset(rs);
  });
  vb::IgnoreErrors([&] {
    const QString maquina = vb::UCase(vb::Trim(gEntorno().ObtieneNombreEquipo()));
    const QString ahora = FechaHoraRegistro();
    AgregaCampo(QStringLiteral("Maquina"), maquina, QStringLiteral("'"), true);
    AgregaCampo(QStringLiteral("Usuario"), vb::UCase(vb::Trim(gUsuarioLogeado)),
                QStringLiteral("'"), false);
    AgregaCampo(QStringLiteral("Formulario"), vb::UCase(vb::Trim(Proceso)), QStringLiteral("'"),
                false);
    AgregaCampo(QStringLiteral("Tarea"), vb::UCase(vb::Trim(tarea)), QStringLiteral("'"), false);
    AgregaCampo(QStringLiteral("Ingreso"), ahora, QStringLiteral("'"), false);
    AgregaCampo(QStringLiteral("NombreUsuario"), gUsuarioLogeado, QStringLiteral("'"), false);
    QStringList sentencias;
    ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("Control_Acceso"), false);
    bool hayError = false;
    long nro = 0;
    QString ejecutado, descripcion;
    GActualizarDatoScript(sentencias, hayError, nro, false, false, ejecutado, descripcion, true);
    // After a failed insert @@IDENTITY could still hold the number of an earlier insert on this
    // connection, and the exit would then stamp the wrong row.
    if (hayError) return;
    ado::RecordsetPtr rs;
    // Must follow the insert directly and on the same connection: @@IDENTITY gives the last
    // identity generated there, whatever the table.
    db.AbrirRecordset(QStringLiteral("SELECT @@IDENTITY AS ID"), rs);
    if (rs && rs->State() == ado::adStateOpen && !rs->EOF())
      gIdControlAcceso =
          static_cast<qint32>(vb::toNumber(rs->Fields(QStringLiteral("ID")).Value()));
    db.CierraRecordset(rs);
  });
}

// The EGRESO IS NULL condition keeps the first exit time if this runs twice.
void RegistraEgreso() {
  DB_Dll& db = gDB();
  // A refused update is shown; the end of the session goes on.
  const auto muestra = [](int) {
    dialogs::MsgBox(ErrorActual().Description);
    return vb::ErrorAnswer::Leave;
  };
  vb::RunStep(
      [&] {
        QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '") +
                      FechaHoraRegistro() + QStringLiteral("'") +
                      QStringLiteral(" WHERE EGRESO IS NULL AND ") + QStringLiteral(" ID = ") +
                      QString::number(gIdControlAcceso);
        // A session that never got a connection has no row to close.
        if (!db.gOpenFlag || !db.gCnn) return;
        db.EjecutaConsultaSQL(sql);
        // An error may also be left in the connection's list without being raised; the first one
        // is shown.
        if (db.gCnn->Errors().Count() > 0) dialogs::MsgBox(db.gCnn->Errors()(0).Description());
      },
      muestra);
}
