#pragma once
// Workstation identity, folders and opening files with their program.

#include <QString>

class Dll_Entorno {
 public:
  QString ObtieneNombreEquipo() const;
  QString ObtieneUsuarioSistema() const;
  // The user's own temporary folder (mode 0700), never the machine's shared one.
  QString ObtieneDirectorioTemporal() const;
  // Opens a file or address with the desktop's program for it. Operation "" or "open";
  // parametros start a program instead when the file is an executable. Answers a value
  // above 32 on success, as the shell did, and 2 (file not found) otherwise.
  long EjecutaArchivo(long hwnd, const QString& operacion, const QString& archivo,
                      const QString& parametros, const QString& carpeta, int modo) const;
};

// The program folder: ORVOLAN_DIR, else the executable's folder.
QString CarpetaAplicacion();

// The user's temporary folder: TEMP, else TMP, else the user's own (ObtieneDirectorioTemporal).
QString CarpetaTemporal();

// The error log of the program's own reporters: KVERR.LOG in the folder TEMP or TMP names,
// else in the user's data folder, readable by that user only.
QString RegistroErroresUsuario();

Dll_Entorno& gEntorno();
void LiberaEntorno();
