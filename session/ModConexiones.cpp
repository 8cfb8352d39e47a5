#include "session/ModConexiones.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"

#include <cmath>

QString gServidorRemoto;
QString gBaseRemota;
QString gUsuarioRemoto;
QString gClaveRemota;

namespace {

bool abre(DB_Dll& db) {
  forms::DoEvents();
  db.OpenServerADODB(false, 3, QString(), true, false);
  return db.gOpenFlag && db.gCnn && db.gCnn->State() == ado::adStateOpen;
}

void cierra(DB_Dll& db) {
  if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
  db.gOpenFlag = false;
}

// A central-server value read from the statistics database, its default written back when
// it is empty (an empty default writes nothing).
QString leeRemoto(const char* clave, const QString& porDefecto) {
  const QString k = QString::fromLatin1(clave);
  QString v = vb::Trim(CfgKV(k));
  if (v.isEmpty() && !porDefecto.isEmpty()) {
    GrabaCfgKV(k, porDefecto, QString(), false, QStringLiteral("DATOS"), true);
    v = porDefecto;
  }
  return v;
}

void marcaTerminal(const QString& terminal, bool conectado) {
  if (vb::Trim(terminal).isEmpty()) return;
  DB_Dll& db = gDB();
  const QString codigo = db.SQLValue(gUtiles().FormateaCodigo(terminal), QStringLiteral("'"));
  QString sql;
  if (conectado) {
    sql = QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ") + codigo;
  } else {
    const QString cuando = ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    sql = QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ") +
          db.SQLValue(cuando, QStringLiteral("'")) + QStringLiteral(" WHERE CODIGO = ") + codigo;
  }
  db.EjecutaConsultaSQL(sql);
}

}  // namespace

void VerificaConexionKV() {
  DB_Dll& kv = gDBKV();
  gTimeOut = 45;
  vb::IgnoreErrors([&] { cierra(kv); });
  const QString base = AjusteSesion(QStringLiteral("KV_BASE"));
  vb::IgnoreErrors([&] {
    kv.gProveedor = gDB().pSQLOLEDB();
    kv.gServidor = gDB().gServidor;
    kv.gDBName = base;
    kv.gUsuario = AjusteSesion(QStringLiteral("KV_USUARIO"), base);
    // The password is the installation's: none is made up from the database name.
    kv.gUserPassWord = AjusteSesion(QStringLiteral("KV_CLAVE"));
  });
  bool abierta = false;
  if (!vb::Trim(base).isEmpty()) vb::IgnoreErrors([&] { abierta = abre(kv); });
  if (abierta) {
    vb::IgnoreErrors([&] { kv.gCnn->setDefaultDatabase(base); });
    vb::IgnoreErrors([&] {
      const double t = std::nearbyint(vb::Val(CfgKV(QStringLiteral("TimeOut"))));
      gTimeOut = (t > 0 && t <= 32767) ? static_cast<qint16>(t) : 0;
      if (gTimeOut == 0)
        GrabaCfgKV(QStringLiteral("TimeOut"), QStringLiteral("0"), QString(), false,
                   QStringLiteral("BaseDeDatos"), true);
    });
  }
  if (gTimeOut == 0) gTimeOut = 45;
}

namespace {

// The central server named by the caller.
bool conectaDirecta(DB_Dll& r, const QString& Servidor, const QString& Base, const QString& Usuario,
                    const QString& Clave, const QString& Terminal) {
  r.gProveedor = gDB().pSQLOLEDB();
  r.gServidor = ObtieneIP(vb::Trim(Servidor));
  r.gDBName = vb::Trim(Base);
  r.gUsuario = vb::Trim(Usuario);
  r.gUserPassWord = vb::Trim(Clave);
  if (abre(r)) {
    r.gCnn->setDefaultDatabase(r.gDBName);
    r.gCnn->setCommandTimeout(360);
    marcaTerminal(Terminal, true);
    return true;
  }
  marcaTerminal(Terminal, false);
  return false;
}

// The central server of the statistics database's settings, then its alternative.
bool conectaCentral(DB_Dll& r) {
  const QString porDefecto = AjusteSesion(QStringLiteral("REMOTO_BASE"));
  const QString claveDefecto = AjusteSesion(QStringLiteral("REMOTO_CLAVE"));
  for (int intento = 1; intento <= 2; ++intento) {
    QString srv, bd, us, cl;
    if (intento == 1) {
      srv = vb::Trim(CfgKV(QStringLiteral("grServer")));
      const QStringList retirados = AjusteSesion(QStringLiteral("REMOTO_RETIRADOS"))
                                        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
      for (const QString& viejo : retirados) {
        if (!srv.isEmpty() && srv.compare(vb::Trim(viejo), Qt::CaseInsensitive) == 0) {
          srv = AjusteSesion(QStringLiteral("REMOTO_SERVIDOR"));
          GrabaCfgKV(QStringLiteral("grServer"), srv, QString(), false, QStringLiteral("DATOS"),
                     true);
        }
      }
      if (srv.isEmpty())
        srv = leeRemoto("grServer", AjusteSesion(QStringLiteral("REMOTO_SERVIDOR")));
      bd = leeRemoto("grdbname", porDefecto);
      us = leeRemoto("gruser", porDefecto);
      cl = leeRemoto("grpass", claveDefecto);
    } else {
      srv = leeRemoto("grServer1", AjusteSesion(QStringLiteral("REMOTO_SERVIDOR_ALT")));
      bd = leeRemoto("grdbname1", porDefecto);
      us = leeRemoto("gruser1", porDefecto);
      cl = leeRemoto("grpass1", claveDefecto);
    }
    r.gCnn->setCommandTimeout(gTimeOut);
    r.gProveedor = gDB().pSQLOLEDB();
    r.gServidor = ObtieneIP(srv);
    r.gDBName = bd;
    r.gUsuario = us;
    r.gUserPassWord = cl;
    if (abre(r)) {
      r.gCnn->setDefaultDatabase(bd);
      r.gCnn->setCommandTimeout(360);
      gServidorRemoto = srv;
      gBaseRemota = bd;
      gUsuarioRemoto = us;
      gClaveRemota = cl;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ConexionBaseRemota(QString& Servidor, QString& Base, QString& Usuario, QString& Clave,
                        QString& Terminal, QString& Puerto, bool) {
  if (vb::Trim(Puerto) == QStringLiteral("3306")) return false;
  DB_Dll& r = gDBRemota();
  bool conectada = false;
  vb::RunStep(
      [&] {
        cierra(r);
        conectada = vb::Trim(Servidor).isEmpty()
                        ? conectaCentral(r)
                        : conectaDirecta(r, Servidor, Base, Usuario, Clave, Terminal);
      },
      [&](int) {
        const vb::RuntimeError e = ErrorActual();
        if (e.Number != 3704) InformaError(e, 5, QStringLiteral("Conexion Base Remota"));
        conectada = r.gOpenFlag;
        return vb::ErrorAnswer::Leave;
      });
  return conectada;
}
