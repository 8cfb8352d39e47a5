// orvolan-stock: the start-up of the session. Without a session command line the login
// dialog asks for the connection; --demo works on the embedded demo database.

#include "app/Servicios.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/BaseDemo.h"
#include "session/ModInicio.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("orvolan-stock"));
  app.setApplicationVersion(QStringLiteral(ORV_VERSION));
  QTextStream salida(stdout);
  QTextStream errores(stderr);

  const bool demo = app.arguments().contains(QStringLiteral("--demo"));
  if (demo) {
    QString error;
    if (!PreparaBaseDemo(vb::AppPath(), &error)) {
      errores << "No se pudo preparar la base de demostración: " << error << "\n";
      return 1;
    }
  }

  InstalaServiciosPrograma();
  QString linea, cadena;
  try {
    VerificaConexion(false, linea, cadena, 3);
  } catch (const vb::EndOfProgram&) {
    // The start-up ended the run (no connection, refused login).
    return 1;
  }

  salida << "Sesión abierta: usuario " << gUsuarioLogeado << ", base de datos " << gDB().gDBName
         << " (servidor " << ServidorEnMensaje(gDB().gServidor)
         << "). La ventana principal todavía no existe.\n";
  salida.flush();
  FinalizaSesion();
  return 0;
}
