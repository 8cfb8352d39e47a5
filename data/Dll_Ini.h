#pragma once
// The suite's INI files (KM000ZT.INI). A name without a folder is the file in the
// program folder.

#include <QString>

class Dll_Ini {
 public:
  QString LeeValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                      const QString& porDefecto = QString()) const;
  // Answers false, with the reason in error, when the file cannot be written or when the
  // section, key or value holds what the file cannot keep (a line break, "=" or "]" in a
  // key or section). soloDueno writes the file readable by its owner only (it holds
  // secrets).
  bool GrabaValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& valor, QString* error = nullptr, bool soloDueno = false) const;
  QString RutaIni(const QString& archivo) const;
};

Dll_Ini& gIni();
void LiberaIni();
