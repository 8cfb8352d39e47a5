#include "voucher/grid/Errores.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/RuntimeError.h"
#include "stock/LiteralStock.h"

#include <exception>

namespace vgrid {

vb::ErrorAnswer RespondeError(const QString& rutina, bool invalidoSigue) {
  try {
    throw;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const stock::ErrorInformado&) {
    return vb::ErrorAnswer::Leave;
  } catch (const vb::RuntimeError& e) {
    if (invalidoSigue && e.Number == 5) return vb::ErrorAnswer::Next;
    return vb::AnswerOfBox(gUtiles().MuestraErrorProcedimiento(e, QVariant(), rutina));
  } catch (const std::exception& e) {
    return vb::AnswerOfBox(gUtiles().MuestraErrorProcedimiento(
        vb::RuntimeError(-1, QString::fromLocal8Bit(e.what())), QVariant(), rutina));
  }
}

vb::ErrorAnswer RespondeErrorDatos(const QString& rutina) {
  const QVariant nombre = rutina.isEmpty() ? QVariant() : QVariant(rutina);
  try {
    throw;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const stock::ErrorInformado&) {
    return vb::ErrorAnswer::Leave;
  } catch (const vb::RuntimeError& e) {
    return vb::AnswerOfBox(gDB().TratamientoErrores(e, 18, nombre));
  } catch (const std::exception& e) {
    return vb::AnswerOfBox(
        gDB().TratamientoErrores(vb::RuntimeError(-1, QString::fromLocal8Bit(e.what())), 18, nombre));
  }
}

}  // namespace vgrid
