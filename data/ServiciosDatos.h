#pragma once
// What the data layer needs from the layers above it: the login dialog, the end of the
// program, the reconnection window, a file picker and the pause between two reconnection
// attempts. app/ installs the real services once; tests install fakes. Nothing installed:
// no dialog is shown, no file is picked, a reconnection ends as if the operator closed its
// window, and the end of the program exits with a failure.

#include <QString>

#include <memory>
#include <optional>

// What the login dialog answers when the connection data are asked for.
struct DatosConexion {
  QString dbName;
  QString servidor;
  QString usuario;  // session user shown in the dialog
  QString clave;
  bool oracle = false;  // platform list on "ORACLE"
  // The database login of dbName, filled in by the dialog's owner.
  QString loginUsuario;
  QString loginClave;
};

// What the reconnection window shows during one attempt.
struct EstadoReconexion {
  QString mensaje;
  int progreso = 0;  // 0 to 100
  bool reintentarHabilitado = false;
};

// What the operator pressed in the reconnection window.
enum class RespuestaReconexion { Ninguna, Reintentar, Cancelar };

class ServiciosDatos {
 public:
  virtual ~ServiciosDatos() = default;
  // The connection data typed in the login dialog; nothing when it was cancelled.
  virtual std::optional<DatosConexion> PideDatosConexion(const DatosConexion& inicial) = 0;
  // Ends the program at once, without the usual end of the session. Returns only where a
  // test turns the end into the end-of-program exception.
  virtual void FinalizaPrograma() = 0;
  // A database file chosen by the operator; empty when cancelled.
  virtual QString PideArchivoBase(const QString& titulo, const QString& filtro) = 0;
  // Shows the reconnection window (modeless) in the given state and lets events run.
  virtual void MuestraReconexion(const EstadoReconexion& estado) = 0;
  // What the operator pressed since the last call; "Cerrar Sistema" wins over "Reintentar".
  virtual RespuestaReconexion LeeRespuestaReconexion() = 0;
  virtual void CierraReconexion() = 0;
  // The wait between two reconnection attempts; events run after it.
  virtual void PausaReconexion() = 0;
};

// Installs the services (nullptr: none). The data layer keeps them until the next call.
void InstalaServiciosDatos(std::shared_ptr<ServiciosDatos> servicios);
ServiciosDatos& gServiciosDatos();
// The installed services, for a service that puts itself in front of them.
std::shared_ptr<ServiciosDatos> ServiciosDatosInstalados();
