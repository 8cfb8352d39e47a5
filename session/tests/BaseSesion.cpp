/*
 * Gives session tests a known start and ways to steer the program: an open test database in gDB, a
 * scripted answer to the login dialog and replaced SQL statements. SetUp and TearDown reset the
 * session globals and install default services, so what respondeDialogo installs does not reach
 * the next test.
 */
#include "session/tests/BaseSesion.h"

#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteEngine.h"
#include "session/LBM_Common.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"

void BaseSesion::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  InstalaServiciosSesion({});
  gArchivoBases.clear();
  gPuertoSecundario.clear();
  gServidorSecundario.clear();
  gBaseSecundaria.clear();
}

void BaseSesion::TearDown() {
  BaseDatosPrueba::TearDown();
  InstalaServiciosSesion({});
  ReiniciaGlobalesSesion();
}

QString BaseSesion::creaBase(const QString& nombre) {
  return BaseDatosPrueba::creaBase(nombre, true);
}

void BaseSesion::abre(const QString& nombre) {
  DB_Dll& db = gDB();
  base_ = creaBase(nombre);
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = base_;
  db.gUsuario = db.gUserPassWord = base_;
  db.OpenServerADODB(false, 3, QString(), false, false);
  // ASSERT_TRUE returns from this method alone: after a failed open the calling test goes on,
  // without the admin flag having been set below.
  ASSERT_TRUE(db.gOpenFlag);
  db.gEsAdmin = true;
}

void BaseSesion::agregaUsuario(const QString& nombre, const QString& clave, bool admin,
                               const QString& sistema, const QString& unidad) {
  // unidad tells null from empty: a null string is stored as SQL NULL, an empty one as ''.
  ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, "
                         "UNEGOCIO) VALUES ('%1', '%2', '%3', %4, %5)")
              .arg(nombre, sistema, gUtiles().EncriptaTexto(clave), admin ? "1" : "0",
                   unidad.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(unidad)));
}

namespace {
// Hands the dialog to the test's function instead of showing it; the function can fill the boxes
// and call Conectar or Cancelar.
class PantallaAccesoPrueba : public PantallaAcceso {
 public:
  explicit PantallaAccesoPrueba(std::function<void(frmAcceso&)> responde)
      : responde_(std::move(responde)) {}
  void Muestra(frmAcceso& dialogo) override { responde_(dialogo); }

 private:
  std::function<void(frmAcceso&)> responde_;
};
}  // namespace

void BaseSesion::respondeDialogo(std::function<void(frmAcceso&)> responde) {
  ServiciosSesion s = gServiciosSesion();
  s.acceso = std::make_shared<PantallaAccesoPrueba>(std::move(responde));
  InstalaServiciosSesion(std::move(s));
}

namespace {
class MotorQueSustituye : public ado::SqliteEngine {
 public:
  MotorQueSustituye(QString prefijo, QString sustituto, int veces)
      : prefijo_(std::move(prefijo)), sustituto_(std::move(sustituto)), veces_(veces) {}
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    // A positive veces counts down and a negative one never runs out: with 2, the first two
    // matching statements are replaced and the third runs as written.
    if (veces_ != 0 && text.startsWith(prefijo_, Qt::CaseInsensitive)) {
      if (veces_ > 0) --veces_;
      return ado::SqliteEngine::execute(sustituto_, timeout);
    }
    return ado::SqliteEngine::execute(text, timeout);
  }

 private:
  QString prefijo_, sustituto_;
  int veces_;
};
}  // namespace

// The arguments are captured by value because the factory outlives this call; each engine it makes
// starts with its own count.
void BaseSesion::sustituyeConsulta(const QString& prefijo, const QString& sustituto, int veces) {
  ado::Connection::setEngineFactory(
      [prefijo, sustituto, veces](const QString& cadena) -> std::unique_ptr<ado::Engine> {
        if (ado::isSqliteConnection(cadena))
          return std::make_unique<MotorQueSustituye>(prefijo, sustituto, veces);
        return nullptr;
      });
}
