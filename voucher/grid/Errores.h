#pragma once
// The answer to a fault of a procedure of the line grid, asked inside its catch block.

#include "platform/vb/StepRunner.h"

#include <QString>

namespace vgrid {

// The standard error box under the routine's name decides: retry, next or leave. A fault
// already shown by the data layer leaves at once; with invalidoSigue an invalid-argument
// error (5) goes on without a box. The end of the program is passed on.
vb::ErrorAnswer RespondeError(const QString& rutina, bool invalidoSigue = false);
// The same through the data layer's error report (an empty routine gives none).
vb::ErrorAnswer RespondeErrorDatos(const QString& rutina);

}  // namespace vgrid
