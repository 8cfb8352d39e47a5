/*
 * Implements the recording engine and holds the program's single engine instance. Each call adds a
 * readable line to llamadas, and a report request is also stored whole in reportes; nothing is
 * printed. The accessor creates a recorder on demand until another engine is installed.
 */
#include "platform/printing/MotorImpresion.h"

namespace printing {

void MotorImpresionGrabador::SetRutaAplicacion(const QString& carpeta) {
  llamadas << QStringLiteral("RutaAplicacion=") + carpeta;
}

void MotorImpresionGrabador::SetDestinoSalida(int destino) {
  destino_ = destino;
  llamadas << QStringLiteral("DestinoSalida=%1").arg(destino);
}

void MotorImpresionGrabador::AsignaFormulas(const QStringList& formulas, int indice) {
  // The formulas are appended after arg has run, so a "%1" inside one stays as written. Index 0
  // with two formulas gives "AsignaFormulas=0|" and then both, split by a bar.
  llamadas << QStringLiteral("AsignaFormulas=%1|").arg(indice) + formulas.join(u'|');
}

void MotorImpresionGrabador::FijaImpresora(const QString& nombre) {
  llamadas << QStringLiteral("FijaImpresora=") + nombre;
}

void MotorImpresionGrabador::AsignaImpresora(const QString& nombre) {
  llamadas << QStringLiteral("AsignaImpresora=") + nombre;
}

void MotorImpresionGrabador::AsignaDatoImpresora(const QString& detalle) {
  llamadas << QStringLiteral("AsignaDatoImpresora=") + detalle;
}

void MotorImpresionGrabador::AsignaOpcion(const QString& nombre, const QVariant& valor) {
  llamadas << QStringLiteral("AsignaOpcion=") + nombre + u'|' + valor.toString();
}

void MotorImpresionGrabador::SetOpcionBooleana(bool valor) {
  llamadas << QStringLiteral("OpcionBooleana=%1").arg(valor ? 1 : 0);
}

void MotorImpresionGrabador::ImprimeReporte(const QString& reporte, const QStringList& camposOrden,
                                            const QString& seleccion, const QString& conexion,
                                            const QStringList& formulas,
                                            const QStringList& subreportes) {
  llamadas << QStringLiteral("ImprimeReporte=") + reporte;
  reportes.append({reporte, camposOrden, seleccion, conexion, formulas, subreportes});
}

void MotorImpresionGrabador::ValorCierre(int valor) {
  llamadas << QStringLiteral("ValorCierre=%1").arg(valor);
}

namespace {
std::unique_ptr<MotorImpresion>& instancia() {
  // A local static is built on first use, so it is ready even when called during start-up.
  static std::unique_ptr<MotorImpresion> motor;
  return motor;
}
}  // namespace

MotorImpresion& gMotorImpresion() {
  if (!instancia()) instancia() = std::make_unique<MotorImpresionGrabador>();
  return *instancia();
}

void InstalaMotorImpresion(std::unique_ptr<MotorImpresion> motor) {
  // The previous engine is destroyed here, so references obtained earlier from gMotorImpresion
  // must not be used afterwards.
  instancia() = std::move(motor);
}

}  // namespace printing
