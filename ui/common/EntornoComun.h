#pragma once
#include <QString>
#include <functional>

// What the common services need from the session that the data layer does not hold. The
// session sets it at start-up (tests too); empty hooks fall back to the defaults noted.
struct EntornoComun {
  // `gCantidadDecimales`: default decimals of amounts.
  int cantidadDecimales = 2;
  // Currency digits of the user's locale (FmtMoneda with 0 decimals).
  int digitosMoneda = 2;
  // `Cfg(grupo, clave)`; empty gives empty values.
  std::function<QString(const QString& grupo, const QString& clave)> cfg;
  // Opens a file or address with its program; false when it could not. Empty:
  // `Dll_Entorno.EjecutaArchivo`.
  std::function<bool(const QString& archivo, bool minimizado)> ejecutaArchivo;
};

// The one instance of the program.
EntornoComun& gEntornoComun();

// `Cfg` through the hook; empty when none is set.
QString CfgComun(const QString& grupo, const QString& clave);
