#include "session/tests/BaseSesion.h"

#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "schema/CreaBaseDatos.h"
#include "session/LBM_Common.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"

#include <QFile>

void BaseSesion::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  qputenv("TEMP", dir_.path().toUtf8());
  qputenv("ORVOLAN_CLAVE_CIFRADO", "clave de prueba de sesion");
  cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
  DB_Dll::setFinalizaPrograma([] { throw FinDePrograma(); });
  DB_Dll::setPausaReconexion(5);
  ReiniciaGlobalesSesion();
  gServiciosSesion() = ServiciosSesion();
  gArchivoBases.clear();
  gPuertoSecundario.clear();
  gServidorSecundario.clear();
  gBaseSecundaria.clear();
}

void BaseSesion::TearDown() {
  LiberaInstanciasDB();
  ado::Connection::setEngineFactory({});
  DB_Dll::setFinalizaPrograma({});
  DB_Dll::setPideDatosConexion({});
  gServiciosSesion() = ServiciosSesion();
  cajas_.reset();
  ReiniciaGlobalesSesion();
}

QString BaseSesion::creaBase(const QString& nombre) {
  const QString r = dir_.filePath(nombre);
  QString error;
  EXPECT_TRUE(schema::CreaBaseDatos(r, false, true, &error)) << error.toStdString();
  return r;
}

void BaseSesion::abre(const QString& nombre) {
  DB_Dll& db = gDB();
  base_ = creaBase(nombre);
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = base_;
  db.gUsuario = db.gUserPassWord = base_;
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag);
  db.gEsAdmin = true;
}

void BaseSesion::agregaUsuario(const QString& nombre, const QString& clave, bool admin,
                               const QString& sistema, const QString& unidad) {
  ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, "
                         "UNEGOCIO) VALUES ('%1', '%2', '%3', %4, %5)")
              .arg(nombre, sistema, gUtiles().EncriptaTexto(clave), admin ? "1" : "0",
                   unidad.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(unidad)));
}

void BaseSesion::ejecuta(const QString& sql) {
  gDB().gCnn->Execute(sql);
  ASSERT_EQ(gDB().gCnn->Errors().Count(), 0)
      << sql.toStdString() << ": " << gDB().gCnn->Errors()(0).Description().toStdString();
}

QVariant BaseSesion::valor(const QString& sql) {
  ado::Recordset rs;
  if (!rs.Open(sql, gDB().gCnn)) {
    ADD_FAILURE() << sql.toStdString() << ": "
                  << gDB().gCnn->Errors()(0).Description().toStdString();
    return QVariant();
  }
  return rs.EOF() ? QVariant() : rs.Fields(0).Value();
}
