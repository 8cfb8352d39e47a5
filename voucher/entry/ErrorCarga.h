#pragma once
// The answer of a bulk load of lines to its own fault: the standard error box under
// "Especial", shown without the hourglass, which comes back for a retry.

#include "platform/vb/StepRunner.h"

// Called inside the catch block: Retry, Next when the load is made of steps (siguePaso) and
// the answer was Ignore, else Leave (the lines entered so far stay).
vb::ErrorAnswer RespondeErrorCarga(bool siguePaso = false);
