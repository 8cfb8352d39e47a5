#pragma once
#include <QString>
#include <functional>

// What the common services need from the session, set once at start-up by the session layer
// (and by tests). Empty hooks fall back to the defaults noted beside each member.
struct EntornoComun {
  // `gUsuarioLogeado`.
  QString usuarioLogeado;
  // `gDB.gDBName`, for the style sections of the INI file.
  QString nombreBaseDatos;
  // `gCantidadDecimales`: default decimals of amounts.
  int cantidadDecimales = 2;
  // Currency digits of the user's locale (FmtMoneda with 0 decimals).
  int digitosMoneda = 2;
  // `Cfg(grupo, clave)`; empty gives empty values.
  std::function<QString(const QString& grupo, const QString& clave)> cfg;
  // Reporter of a procedure's failure (`InformaError`): returns the answer, 4 repeat, 5 next,
  // anything else leave. Empty: leave silently.
  std::function<int(const QString& rutina, int numero, const QString& descripcion)> informaError;
  // Opens a file or address with its program; returns false when it could not. Empty:
  // `Dll_Entorno.EjecutaArchivo`.
  std::function<bool(const QString& archivo, bool minimizado)> ejecutaArchivo;
};

// The one instance of the program.
EntornoComun& gEntornoComun();

// The path with the platform's separator at its end, added only when missing.
QString AgregaSeparadorRuta(const QString& ruta);
// `Cfg` through the hook; empty when none is set.
QString CfgComun(const QString& grupo, const QString& clave);
