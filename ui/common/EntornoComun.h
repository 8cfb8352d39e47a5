#pragma once
#include <QString>
#include <functional>

// What the common services take from the workstation rather than from the session. Set at
// start-up (tests too); empty hooks fall back to the defaults noted.
struct EntornoComun {
  // Currency digits of the user's locale (FmtMoneda with 0 decimals).
  int digitosMoneda = 2;
  // Opens a file or address with its program; false when it could not. Empty:
  // `Dll_Entorno.EjecutaArchivo`.
  std::function<bool(const QString& archivo, bool minimizado)> ejecutaArchivo;
};

// The one instance of the program.
EntornoComun& gEntornoComun();
