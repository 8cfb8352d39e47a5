/*
 * Reads which columns a table has in a given database, and points the shared group connection at
 * one target. Callers compare or reuse the comma-joined column list, and an empty list means that
 * nothing could be read. AbreConexionGrupo replaces whatever gDBGrupo was connected to, so one
 * target must be finished before the next is opened.
 */
#include "exchange/ColumnasGrupo.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"

namespace exchange {

const char* const kClaveGrupo = "CLAVE_GRUPO";

// The code is trimmed, so a padded " 7" and "7" both give CLAVE_TPV_7.
QString ClaveInstalacionTpv(const QString& codigo) {
  return QStringLiteral("CLAVE_TPV_") + codigo.trimmed();
}

QString VerificaCampos(const QString& tabla, DB_Dll& conexion, const QStringList& excluir,
                       bool entreCorchetes, QString& tipos) {
  QString lista;
  tipos.clear();
  ado::RecordsetPtr rs;
  const bool completo = vb::RunSteps(
      1, 2,
      [&](int paso) {
        // Step 1 opens the schema and step 2 walks it. If the steps do not complete, the list
        // comes back empty rather than cut short.
        if (paso == 1) {
          rs = conexion.gCnn->OpenSchema(ado::adSchemaColumns,
                                         QVariantList{conexion.gDBName, QVariant(), tabla});
          return;
        }
        for (; rs && !rs->EOF(); rs->MoveNext()) {
          const QString nombre = rs->Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
          // An excluded column is skipped before either list grows, so the nth name and the nth
          // type belong together.
          if (excluir.contains(nombre, Qt::CaseInsensitive)) continue;
          if (!lista.trimmed().isEmpty()) lista += QLatin1Char(',');
          lista += entreCorchetes ? QLatin1Char('[') + nombre + QLatin1Char(']') : nombre;
          if (!tipos.isEmpty()) tipos += QLatin1Char(',');
          tipos += rs->Fields(QStringLiteral("DATA_TYPE")).Value().toString();
        }
      },
      [&](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("VerificaCampos")));
      });
  return completo ? lista : QString();
}

QString VerificaCampos(const QString& tabla, DB_Dll& conexion, const QStringList& excluir,
                       bool entreCorchetes) {
  QString tipos;
  return VerificaCampos(tabla, conexion, excluir, entreCorchetes, tipos);
}

bool AbreConexionGrupo(QString& Servidor, QString& Base, QString& Usuario, QString& Password,
                       bool MuestraError) {
  if (Servidor.trimmed().isEmpty()) Servidor = Cfg(QStringLiteral("GRP_Server")).trimmed();
  if (Base.trimmed().isEmpty()) Base = Cfg(QStringLiteral("GRP_Base")).trimmed();
  if (Usuario.trimmed().isEmpty()) Usuario = Cfg(QStringLiteral("GRP_User")).trimmed();
  if (Password.isEmpty()) Password = AjusteInstalacion(QString::fromLatin1(kClaveGrupo));
  DB_Dll& g = gDBGrupo();
  // Closed before the password check, so a refused target leaves no earlier one connected for the
  // caller to write to by mistake.
  g.CierraConexion();
  if (Password.isEmpty()) {
    // Never the database name: a login needs the password the installation configured.
    dialogs::MsgBox(QStringLiteral("No hay una clave configurada para la base ") + Base +
                        QStringLiteral(" del servidor ") + Servidor +
                        QStringLiteral(". No se replicaron los datos en esa base."),
                    dialogs::vbExclamation, QStringLiteral("Atención"));
    return false;
  }
  // Cuts a port off the name given to the connection: SRV:1433 becomes SRV, while the caller's
  // Servidor keeps the full text.
  const qsizetype dosPuntos = Servidor.indexOf(QLatin1Char(':'));
  g.gServidor = dosPuntos >= 0 ? Servidor.left(dosPuntos) : Servidor;
  g.gDBName = Base;
  g.gUsuario = Usuario;
  g.gUserPassWord = Password;
  g.OpenServerADODB(false, ado::adUseClient, QString(), true, MuestraError);
  return g.gOpenFlag && g.gCnn && g.gCnn->State() == ado::adStateOpen;
}

}  // namespace exchange
