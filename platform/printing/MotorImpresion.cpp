#include "platform/printing/MotorImpresion.h"

namespace printing {

void MotorImpresionGrabador::SetDestinoSalida(int destino) {
  llamadas << QStringLiteral("DestinoSalida=%1").arg(destino);
}

void MotorImpresionGrabador::SetOpcionBooleana(bool valor) {
  llamadas << QStringLiteral("OpcionBooleana=%1").arg(valor ? 1 : 0);
}

void MotorImpresionGrabador::ImprimeReporte(const QString& reporte,
                                            const QStringList& listaFormulas,
                                            const QString& seleccion, const QString& conexion,
                                            const QStringList& formulas,
                                            const QStringList& subreportes) {
  llamadas << QStringLiteral("ImprimeReporte=") + reporte;
  reportes.append({reporte, listaFormulas, seleccion, conexion, formulas, subreportes});
}

void MotorImpresionGrabador::ValorCierre(int valor) {
  llamadas << QStringLiteral("ValorCierre=%1").arg(valor);
}

namespace {
std::unique_ptr<MotorImpresion>& instancia() {
  static std::unique_ptr<MotorImpresion> motor;
  return motor;
}
}  // namespace

MotorImpresion& gMotorImpresion() {
  if (!instancia()) instancia() = std::make_unique<MotorImpresionGrabador>();
  return *instancia();
}

void InstalaMotorImpresion(std::unique_ptr<MotorImpresion> motor) {
  instancia() = std::move(motor);
}

}  // namespace printing
