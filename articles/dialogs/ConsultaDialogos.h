#pragma once
// The generic lookup (F5) as these dialogs use it: a list lookup of a table that gives back
// the chosen value of one column. The lookup layer is installed by the program at start-up;
// tests install fakes.

#include <QString>

#include <memory>

class ConsultaDialogos {
 public:
  virtual ~ConsultaDialogos() = default;
  // The value of campoDevuelto in the row chosen from tabla; empty when the user left the
  // lookup without a choice.
  virtual QString ConsultaSearch(const QString& tabla, const QString& campoDevuelto) = 0;
};

// Without one installed, a lookup gives the empty text (no choice).
void InstalaConsultaDialogos(std::unique_ptr<ConsultaDialogos> consulta);
ConsultaDialogos* ConsultaInstalada();
