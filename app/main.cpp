// orvolan-stock: the stock voucher window is the program. Its load logs the user in
// (without a session command line the login dialog asks for the connection); the program
// runs until the window closes. --demo works on the embedded demo database.

#include "app/CapturaVentana.h"
#include "app/ImagenesDemo.h"
#include "app/InicioMedido.h"
#include "app/Servicios.h"
#include "app/TraduccionesQt.h"
#include "articles/create/AltaRapida.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "lookup/Lib_ClsCons3.h"
#include "mail/FrmEnviar.h"
#include "platform/ado/SqliteOpenAhead.h"
#include "platform/forms/EstiloAplicacion.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/ArgumentosProceso.h"
#include "session/BaseDemo.h"
#include "session/ModInicio.h"
#include "ui/common/FuentesLinux.h"
#include "voucher/window/FrmZxAlmacen.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
  AdelantaConfiguracionFuentes();
  PreparaFechasQt();
  QApplication app(argc, argv);
  forms::InstalaEstiloAplicacion();
  TomaArgumentosProceso(argc, argv);
  app.setApplicationName(QStringLiteral("orvolan-stock"));
  app.setApplicationVersion(QStringLiteral(ORV_VERSION));
  InstalaTraduccionesQt(app);
  QTextStream salida(stdout);
  QTextStream errores(stderr);

  const bool demo = app.arguments().contains(QStringLiteral("--demo"));
  if (demo) {
    QString error;
    if (!PreparaBaseDemo(vb::AppPath(), &error)) {
      errores << "No se pudo preparar la base de demostración: " << error << "\n";
      return 1;
    }
    // Without its pictures the demo still runs: the articles show none.
    if (!PreparaImagenesDemo(QStringLiteral("Imagenes/ImagenesWeb/")))
      errores << "No se pudieron preparar las imágenes de demostración.\n";
  }

  InstalaServiciosPrograma();
  const bool medido = qEnvironmentVariableIsSet("ORV_INICIO_MEDIDO");
  if (medido) AvisaDialogoAccesoPintado();
  int resultado = 0;
  try {
    // While the session's file is opened ahead the window is built beside it; otherwise the
    // login comes first, so that its dialog does not wait for the window to be built.
    const bool sesionPrimero = !ado::sqlite::openingAhead();
    if (sesionPrimero) vwin::FrmZxAlmacen::AbreSesion(vwin::InicioPrograma(), false);
    vwin::FrmZxAlmacen ventana;
    if (sesionPrimero) ventana.SesionAbierta();
    ventana.Form_Load();
    salida << "Sesión abierta: usuario " << gUsuarioLogeado << ", base de datos " << gDB().gDBName
           << " (servidor " << ServidorEnMensaje(gDB().gServidor) << ").\n";
    salida.flush();
    ventana.show();
    // Measuring the start: the run ends once the shown window has been painted.
    if (medido)
      QTimer::singleShot(0, &app, [&] {
        salida << "Ventana principal mostrada.\n";
        salida.flush();
        app.quit();
      });
    for (const QString& a : app.arguments())
      if (a.startsWith(QLatin1String("--captura=")))
        ProgramaCaptura(ventana, a.mid(int(sizeof("--captura=")) - 1));
    resultado = app.exec();
  } catch (const vb::EndOfProgram&) {
    // The start-up ended the run (no connection, refused login).
    resultado = 1;
  }
  Lib_ClsCons3::Libera();
  LiberaAltaArticuloRapida();
  mail::LiberaFrmEnviar();
  return resultado;
}
