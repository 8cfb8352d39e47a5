/*
 * Turns the exception being handled into the answer a step runner needs, showing a message unless
 * the fault was already reported or may be passed over.
 */
#include "voucher/grid/Errores.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/RuntimeError.h"
#include "stock/LiteralStock.h"

#include <exception>

namespace vgrid {

namespace {

// The current fault as a run-time error; a fault already shown is nullopt.
template <class Muestra>
vb::ErrorAnswer Responde(bool invalidoSigue, Muestra&& muestra) {
  try {
    // Rethrows to recover the type, so this must run inside a catch block; with no exception in
    // flight the program would terminate.
    throw;
  } catch (const vb::EndOfProgram&) {
    // The end of the program is not a fault to answer, so it travels on.
    throw;
  } catch (const stock::ErrorInformado&) {
    return vb::ErrorAnswer::Leave;
  } catch (const vb::RuntimeError& e) {
    if (invalidoSigue && e.Number == 5) return vb::ErrorAnswer::Next;
    return vb::AnswerOfBox(muestra(e));
  } catch (const std::exception& e) {
    return vb::AnswerOfBox(muestra(vb::RuntimeError(-1, QString::fromLocal8Bit(e.what()))));
  }
}

}  // namespace

vb::ErrorAnswer RespondeError(const QString& rutina, bool invalidoSigue) {
  return Responde(invalidoSigue, [&](const vb::RuntimeError& e) {
    return gUtiles().MuestraErrorProcedimiento(e, QVariant(), rutina);
  });
}

vb::ErrorAnswer RespondeErrorDatos(const QString& rutina) {
  // An empty routine name is passed on as a null QVariant.
  const QVariant nombre = rutina.isEmpty() ? QVariant() : QVariant(rutina);
  return Responde(
      false, [&](const vb::RuntimeError& e) { return gDB().TratamientoErrores(e, 18, nombre); });
}

}  // namespace vgrid
