/*
 * Keeps the installed set of services and the default behaviour of each. The set is built with
 * defaults on first use, so gServiciosSesion can be called before anything is installed.
 */
#include "session/ServiciosSesion.h"

#include "session/frmAcceso.h"

void CartelSesion::Inicio(const QString&) {}
void CartelSesion::Mostrar(const QString&, const QString&, const QString&) {}
void CartelSesion::Cerrar() {}
void CartelSesion::Libera() {}
void EstiloFormularios::Aplica(QWidget*) {}
void MotorConsultas::Prepara(const QString&, const QString&) {}
// False sends MenuExes on to AbreEnEdge.
bool NavegadorSesion::AbreURL(const QString&) { return false; }
bool NavegadorSesion::AbrirOrvoCore(const QString&, bool) { return false; }
// exec returns only once the dialog is closed.
void PantallaAcceso::Muestra(frmAcceso& dialogo) { dialogo.exec(); }
void MotorImpresion::RutaAplicacion(const QString&) {}
void MotorImpresion::Libera() {}

namespace {

template <class T>
void completa(std::shared_ptr<T>& servicio) {
  if (!servicio) servicio = std::make_shared<T>();
}

// Every member present: the empty ones get the service that does nothing.
ServiciosSesion completos(ServiciosSesion v) {
  completa(v.cartel);
  completa(v.estilo);
  completa(v.consultas);
  completa(v.navegador);
  completa(v.acceso);
  completa(v.impresion);
  return v;
}

ServiciosSesion& instalados() {
  static ServiciosSesion s = completos({});
  return s;
}

}  // namespace

// Replaces the whole set: a member left empty goes back to its default, not to the service
// installed before.
void InstalaServiciosSesion(ServiciosSesion servicios) {
  instalados() = completos(std::move(servicios));
}

const ServiciosSesion& gServiciosSesion() { return instalados(); }
