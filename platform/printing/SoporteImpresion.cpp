/*
 * Finds the module's entry by name in the library in use, which is the substituted one when there
 * is one, and calls it for the support.
 */
#include "platform/printing/SoporteImpresion.h"

#include "platform/vb/LazyLibrary.h"

namespace printing {

namespace {

vb::LazyLibrary& ModuloPropio() {
  static const QByteArray ruta = vb::RutaModulo(QStringLiteral(ORV_MODULO_IMPRESORA));
  static vb::LazyLibrary modulo(ruta.constData());
  return modulo;
}

vb::LazyLibrary* gModulo = nullptr;

}  // namespace

SoporteImpresion* CargaSoporteImpresion(QString& error) {
  vb::LazyLibrary& modulo = gModulo ? *gModulo : ModuloPropio();
  const auto soporte = modulo.function<decltype(&orv_soporte_impresion)>("orv_soporte_impresion");
  if (soporte) return soporte();
  error =
      modulo.error().isEmpty() ? QStringLiteral("falta el soporte de impresión") : modulo.error();
  return nullptr;
}

vb::LazyLibrary* UsaModuloImpresion(vb::LazyLibrary* modulo) {
  // With nothing substituted this gives the program's own module, so the result is not null and
  // can be passed back to restore it.
  vb::LazyLibrary* antes = gModulo ? gModulo : &ModuloPropio();
  gModulo = modulo;
  return antes;
}

}  // namespace printing
