#pragma once
// What the session uses of the layers above it: the notice of long operations, the form
// styling, the lookup engine, the web pages and modules, the login dialog on screen and the
// printing component. app/ installs the real ones once; tests install fakes. A service not
// installed does nothing (the login dialog is shown modally).

#include <QString>

#include <memory>

class QWidget;
class frmAcceso;

// The notice of long operations (Dll_Display).
class CartelSesion {
 public:
  virtual ~CartelSesion() = default;
  virtual void Inicio(const QString& titulo);
  virtual void Mostrar(const QString& linea1, const QString& linea2, const QString& linea3);
  virtual void Cerrar();
  virtual void Libera();
};

// AplicaEstiloFormulario of every form.
class EstiloFormularios {
 public:
  virtual ~EstiloFormularios() = default;
  virtual void Aplica(QWidget* formulario);
};

// The lookup engine on the session's connection; creates the default masks when the mask
// file is missing.
class MotorConsultas {
 public:
  virtual ~MotorConsultas() = default;
  virtual void Prepara(const QString& cadenaConexion, const QString& rutaMascaras);
};

// AbreURL and AbrirOrvoCore; false when nothing was opened.
class NavegadorSesion {
 public:
  virtual ~NavegadorSesion() = default;
  virtual bool AbreURL(const QString& direccion);
  virtual bool AbrirOrvoCore(const QString& comando, bool muestraErrores);
};

// Shows the login dialog until it is answered; tests answer it without showing it.
class PantallaAcceso {
 public:
  virtual ~PantallaAcceso() = default;
  virtual void Muestra(frmAcceso& dialogo);
};

// The printing component: the program folder (MotorImpresion.RutaAplicacion) and its release.
class MotorImpresion {
 public:
  virtual ~MotorImpresion() = default;
  virtual void RutaAplicacion(const QString& carpeta);
  virtual void Libera();
};

struct ServiciosSesion {
  std::shared_ptr<CartelSesion> cartel;
  std::shared_ptr<EstiloFormularios> estilo;
  std::shared_ptr<MotorConsultas> consultas;
  std::shared_ptr<NavegadorSesion> navegador;
  std::shared_ptr<PantallaAcceso> acceso;
  std::shared_ptr<MotorImpresion> impresion;
};

// Installs the services; a member left empty gets the one that does nothing. The session
// keeps them until the next call.
void InstalaServiciosSesion(ServiciosSesion servicios);
// The installed services, every member present.
const ServiciosSesion& gServiciosSesion();
