/*
 * Holds the single installed lookup; installing another destroys the previous one, so pointers
 * from ConsultaInstalada must not be kept.
 */
#include "articles/dialogs/ConsultaDialogos.h"

namespace {
std::unique_ptr<ConsultaDialogos>& Instalada() {
  static std::unique_ptr<ConsultaDialogos> consulta;
  return consulta;
}
}  // namespace

void InstalaConsultaDialogos(std::unique_ptr<ConsultaDialogos> consulta) {
  Instalada() = std::move(consulta);
}

ConsultaDialogos* ConsultaInstalada() { return Instalada().get(); }
