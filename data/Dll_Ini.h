#pragma once
// The suite's INI files (KM000ZT.INI). A name without a folder is the file in the
// program folder.

#include <QString>

class Dll_Ini {
 public:
  QString LeeValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                      const QString& porDefecto = QString()) const;
  // Answers false when the file cannot be written.
  bool GrabaValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& valor) const;
  QString RutaIni(const QString& archivo) const;
};

Dll_Ini& gIni();
void LiberaIni();
