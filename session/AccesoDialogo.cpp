/*
 * Puts the login dialog in front of the data services already installed. A request for connection
 * data goes through PreguntaAcceso and then gains the database login; the other calls pass
 * unchanged to the earlier services.
 */
#include "data/ServiciosDatos.h"
#include "session/AjustesSesion.h"
#include "session/ModInicio.h"
#include "session/ServiciosSesion.h"
#include "session/frmAcceso.h"

#include "platform/vb/Strings.h"

namespace {

// The login dialog in front of the data services already installed.
class ConDialogoAcceso : public ServiciosDatos {
 public:
  std::optional<DatosConexion> PideDatosConexion(const DatosConexion& inicial) override {
    std::optional<DatosConexion> r = PreguntaAcceso(inicial);
    // A cancelled dialog returns empty before any login is looked up.
    if (!r) return r;
    const LoginBaseDatos login = LoginDeBase(vb::Trim(r->dbName));
    r->loginUsuario = login.usuario;
    r->loginClave = login.clave;
    return r;
  }
  void FinalizaPrograma() override { resto_->FinalizaPrograma(); }
  QString PideArchivoBase(const QString& t, const QString& f) override {
    return resto_->PideArchivoBase(t, f);
  }
  void MuestraReconexion(const EstadoReconexion& e) override { resto_->MuestraReconexion(e); }
  RespuestaReconexion LeeRespuestaReconexion() override { return resto_->LeeRespuestaReconexion(); }
  void CierraReconexion() override { resto_->CierraReconexion(); }
  void PausaReconexion() override { resto_->PausaReconexion(); }

 private:
  // Taken while the object is being built, before InstalaServiciosDatos replaces the installed
  // services. Taken later, it would be this same object, and each forwarded call would recurse
  // without end.
  std::shared_ptr<ServiciosDatos> resto_ = ServiciosDatosInstalados();
};

}  // namespace

std::optional<DatosConexion> PreguntaAcceso(const DatosConexion& enMano) {
  frmAcceso f;
  DatosConexion inicial = enMano;
  // Set on a copy, so the caller's data keeps its own value.
  inicial.oracle = false;
  f.PonDatos(inicial);
  gServiciosSesion().acceso->Muestra(f);
  if (!f.Aceptar) return std::nullopt;
  return f.Datos();
}

void RegistraDialogoAcceso() { InstalaServiciosDatos(std::make_shared<ConDialogoAcceso>()); }
