#pragma once
#include <QtGlobal>

#include "platform/vb/Currency.h"

namespace vb {

// Round: half to even at the given decimals (Round(2.5) = 2, Round(0.125, 2) = 0.12).
// Negative digits raise 5.
double Round(double value, int digits = 0);
Currency Round(Currency value, int digits = 0);

// Int: the greatest integer not above (Int(-2.5) = -3); Fix truncates (Fix(-2.5) = -2).
double Int(double value);
double Fix(double value);
Currency Int(Currency value);
Currency Fix(Currency value);

double Abs(double value);
Currency Abs(Currency value);

// -1, 0 or 1.
int Sgn(double value);
int Sgn(Currency value);

}  // namespace vb
