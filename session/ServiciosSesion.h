#pragma once
// What the session uses of the layers above it (notices, form styling, lookup masks,
// web pages and modules). The program wires them at start; empty ones do nothing.

#include <QString>

#include <functional>

class QWidget;
class frmAcceso;

struct ServiciosSesion {
  // The notice of long operations (Dll_Display).
  std::function<void(const QString& titulo)> cartelInicio;
  std::function<void(const QString& l1, const QString& l2, const QString& l3)> cartelMostrar;
  std::function<void()> cartelCerrar;
  std::function<void()> liberaDisplay;
  // AplicaEstiloFormulario of every form.
  std::function<void(QWidget* formulario)> aplicaEstilo;
  // The lookup engine on the session's connection; creates the default masks when the
  // mask file is missing.
  std::function<void(const QString& cadenaConexion, const QString& rutaMascaras)> preparaConsultas;
  // AbreURL and AbrirOrvoCore.
  std::function<bool(const QString& direccion)> abreURL;
  std::function<bool(const QString& comando, bool muestraErrores)> abrirOrvoCore;
  // Shows the login dialog modally; tests answer it without showing it.
  std::function<void(frmAcceso& dialogo)> muestraAcceso;
  // MotorImpresion.RutaAplicacion: the program folder for the printing component.
  std::function<void(const QString& carpeta)> rutaImpresion;
  // The program's release of the printing component.
  std::function<void()> liberaImpresion;
};

ServiciosSesion& gServiciosSesion();
