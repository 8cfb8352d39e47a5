#pragma once
// A step of one of the window's routines, answered through the common error box under the
// routine's name: retry runs it again, ignore and abort leave it.

#include "data/ModErrores.h"
#include "platform/vb/StepRunner.h"

#include <QString>

#include <utility>

namespace consulta {

template <class Cuerpo>
bool Paso(const char* rutina, Cuerpo&& cuerpo) {
  return vb::RunStep(std::forward<Cuerpo>(cuerpo), [rutina](int) {
    return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QLatin1String(rutina)));
  });
}

}  // namespace consulta
