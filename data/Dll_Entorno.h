#pragma once
// Workstation identity, folders and opening files with their program.

#include <QString>

class Dll_Entorno {
 public:
  QString ObtieneNombreEquipo() const;
  QString ObtieneUsuarioSistema() const;
  QString ObtieneDirectorioTemporal() const;
  // Opens a file or address with the desktop's program for it. Operation "" or "open";
  // parametros start a program instead when the file is an executable. Answers a value
  // above 32 on success, as the shell did, and 2 (file not found) otherwise.
  long EjecutaArchivo(long hwnd, const QString& operacion, const QString& archivo,
                      const QString& parametros, const QString& carpeta, int modo) const;
};

// The program folder: ORVOLAN_DIR, else the executable's folder.
QString CarpetaAplicacion();

// The user's temporary folder: TEMP, else TMP, else the system's.
QString CarpetaTemporal();

Dll_Entorno& gEntorno();
void LiberaEntorno();
