/*
 * Holds the one voucher printing service in use and supplies the fallback that prints straight
 * through the report engine. Callers reach the service through gImpresionComprobantes, and
 * installing another destroys the one before it. InstalaImpresion does the start-up wiring: the
 * engine gets its connection and SQL function from gDB, the session gets an adapter over the same
 * engine, and the fallback becomes the service, so a different service has to be installed after
 * that call.
 */
#include "voucher/window/ImpresionComprobantes.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorInformes.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "session/ServiciosSesion.h"

namespace vwin {

namespace {

// A static inside a function is built on first use, so installing from another file's start-up
// code does not depend on initialization order.
std::unique_ptr<ImpresionComprobantes>& instalada() {
  static std::unique_ptr<ImpresionComprobantes> servicio;
  return servicio;
}

// A text inside a report formula's apostrophes.
QString EnFormula(QString texto) { return texto.replace(u'\'', QStringLiteral("''")); }

class ImpresionSesion : public MotorImpresion {
 public:
  void RutaAplicacion(const QString& carpeta) override {
    printing::gMotorImpresion().SetRutaAplicacion(carpeta);
  }
  void Libera() override { printing::gMotorImpresion().Libera(); }
};

}  // namespace

void ImpresionTestigo::ImprimirComprobante(const QString&, const QString&, const QString&,
                                           const QString& Reporte, QStringList& Formulas,
                                           QString& Seleccion, QStringList&, bool, bool,
                                           const QString&, const QString&, bool, bool,
                                           DestinoImpresion destino) {
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  // The destination is state of the shared engine, so it is set again before each print instead of
  // relying on what the last one left.
  motor.SetDestinoSalida(destino == DestinoImpresion::Impresora ? motor.DestinoImpresora()
                                                                : motor.DestinoPantalla());
  // Formulas is the caller's own list; working on a copy keeps the company formula from piling up
  // in it when the same list is printed twice.
  QStringList formulas = Formulas;
  // A company called O'Higgins gives NombreEmpresa = 'O''Higgins': undoubled, its apostrophe would
  // end the literal early.
  formulas.prepend(QStringLiteral("NombreEmpresa = '") + EnFormula(Cfg(QStringLiteral("NOMBRE"))) +
                   u'\'');
  try {
    // The engine reads through its installed source: no password leaves the connection.
    motor.ImprimeReporte(Reporte, {QString(), QString()}, Seleccion, QString(), formulas,
                         {QString(), QString(), QString()});
    motor.ValorCierre(30);
  } catch (const vb::RuntimeError& e) {
    dialogs::MsgBox(e.Description, dialogs::vbExclamation, QStringLiteral("Aviso al Operador"));
  }
}

ImpresionComprobantes& gImpresionComprobantes() {
  // An empty holder is refilled here, which is how installing nullptr brings the fallback back.
  // The reference returned is good only until the next install.
  if (!instalada()) instalada() = std::make_unique<ImpresionTestigo>();
  return *instalada();
}

void InstalaImpresionComprobantes(std::unique_ptr<ImpresionComprobantes> servicio) {
  instalada() = std::move(servicio);
}

// Both lambdas ask gDB at the moment they are called, so the engine follows a connection replaced
// after start-up.
void InstalaImpresion(ServiciosSesion& servicios) {
  // Reports read as the session reads: through its security views.
  printing::InstalaMotorInformes([] { return gDB().gCnn; },
                                 [](const QString& sql) { return gDB().SS_TSinonimos(sql); });
  servicios.impresion = std::make_shared<ImpresionSesion>();
  InstalaImpresionComprobantes(std::make_unique<ImpresionTestigo>());
}

}  // namespace vwin
