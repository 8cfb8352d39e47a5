// orvolan-stock: the start-up of the session. Without a session command line the login
// dialog asks for the connection; --demo works on the embedded demo database.

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ServiciosDatosVentanas.h"
#include "session/BaseDemo.h"
#include "session/ModInicio.h"
#include "session/ServiciosSesion.h"

#if ORV_CON_UI_COMMON
#include "ui/common/Dll_Display.h"
#include "ui/common/EstiloFormulario.h"
#include "ui/common/Lbf_CtrlDisplay.h"
#include "ui/common/UtilArchivos.h"
#endif

#include <QApplication>
#include <QTextStream>

namespace {

void conectaServicios() {
#if ORV_CON_UI_COMMON
  ServiciosSesion& s = gServiciosSesion();
  s.cartelInicio = [](const QString& titulo) { gDisplay().CartelInicio(titulo, 0); };
  s.cartelMostrar = [](const QString& l1, const QString& l2, const QString& l3) {
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, QVariant(l1), QVariant(l2), QVariant(l3));
  };
  s.cartelCerrar = [] { gDisplay().CartelCerrar(); };
  s.liberaDisplay = [] { LiberaDisplay(); };
  s.aplicaEstilo = [](QWidget* f) { AplicaEstiloFormulario(f); };
  s.abreURL = [](const QString& d) {
    AbreURL(d);
    return true;
  };
#endif
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("orvolan-stock"));
  app.setApplicationVersion(QStringLiteral(ORV_VERSION));
  QTextStream salida(stdout);
  QTextStream errores(stderr);

  const bool demo = app.arguments().contains(QStringLiteral("--demo"));
  if (demo) {
    QString error;
    if (!PreparaBaseDemo(CarpetaAplicacion(), &error)) {
      errores << "No se pudo preparar la base de demostración: " << error << "\n";
      return 1;
    }
  }

  conectaServicios();
  InstalaServiciosDatos(std::make_shared<ServiciosDatosVentanas>());
  RegistraDialogoAcceso();
  QString linea, cadena;
  VerificaConexion(false, linea, cadena, 3);

  salida << "Sesión abierta: usuario " << gUsuarioLogeado << ", base de datos " << gDB().gDBName
         << " (servidor " << gDB().gServidor << "). La ventana principal todavía no existe.\n";
  salida.flush();
  FinalizaSesion();
  return 0;
}
