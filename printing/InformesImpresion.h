#pragma once
// The report definitions of the stock vouchers over the print rows (IR-X, VS-X, TR-X, AJP-X,
// AJN-X, RMC-X and their subreports RP_CPTESER, RP_CpteObs, RP_Cpte...), compiled in among
// the report engine's own; a file of the same name in the program folder takes their place.

namespace impresion {

// Makes them reachable to the engine; once, at start-up.
void InstalaInformesImpresion();

}  // namespace impresion
