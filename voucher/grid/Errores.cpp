#include "voucher/grid/Errores.h"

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

}  // namespace vgrid
