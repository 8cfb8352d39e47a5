#pragma once
// The lookup masks at start-up: the session hands over its connection and the mask path,
// and the default masks are written when no mask file is there yet. app/ installs it among
// the session's services.

#include <QString>

#include "session/ServiciosSesion.h"

// gConsulta on the session's connection with the masks at rutaMascaras; the default masks
// are written when no normal file of that name exists.
void PreparaConsultasSesion(const QString& cadenaConexion, const QString& rutaMascaras);

class MotorConsultasLookup final : public MotorConsultas {
 public:
  void Prepara(const QString& cadenaConexion, const QString& rutaMascaras) override {
    PreparaConsultasSesion(cadenaConexion, rutaMascaras);
  }
};
