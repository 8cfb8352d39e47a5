#include "data/ServiciosDatos.h"

#include <cstdlib>

namespace {

// Nothing installed: nothing is asked, a reconnection without its window ends as if
// closed, and the end of the program is a failed run.
class SinServicios : public ServiciosDatos {
 public:
  std::optional<DatosConexion> PideDatosConexion(const DatosConexion&) override {
    return std::nullopt;
  }
  void FinalizaPrograma() override { std::_Exit(1); }
  QString PideArchivoBase(const QString&, const QString&) override { return QString(); }
  void MuestraReconexion(const EstadoReconexion&) override {}
  RespuestaReconexion LeeRespuestaReconexion() override { return RespuestaReconexion::Cancelar; }
  void CierraReconexion() override {}
  void PausaReconexion() override {}
};

std::shared_ptr<ServiciosDatos>& instalados() {
  static std::shared_ptr<ServiciosDatos> s = std::make_shared<SinServicios>();
  return s;
}

}  // namespace

void InstalaServiciosDatos(std::shared_ptr<ServiciosDatos> servicios) {
  instalados() = servicios ? std::move(servicios) : std::make_shared<SinServicios>();
}

ServiciosDatos& gServiciosDatos() { return *instalados(); }

std::shared_ptr<ServiciosDatos> ServiciosDatosInstalados() { return instalados(); }
