#pragma once
// The data layer's services on screen: the reconnection window frmReconectar, the file
// dialog and a pause that keeps the events running. The login dialog belongs to the
// session, which derives from this class to add it.

#include "data/ServiciosDatos.h"

#include <memory>

class frmReconectar;

class ServiciosDatosVentanas : public ServiciosDatos {
 public:
  explicit ServiciosDatosVentanas(int pausaMilisegundos = 500);
  ~ServiciosDatosVentanas() override;

  std::optional<DatosConexion> PideDatosConexion(const DatosConexion& inicial) override;
  void FinalizaPrograma() override;
  QString PideArchivoBase(const QString& titulo, const QString& filtro) override;
  void MuestraReconexion(const EstadoReconexion& estado) override;
  RespuestaReconexion LeeRespuestaReconexion() override;
  void CierraReconexion() override;
  void PausaReconexion() override;

  // The window while a reconnection runs, else nullptr.
  frmReconectar* ventana() const { return ventana_.get(); }

 private:
  int pausa_;
  std::unique_ptr<frmReconectar> ventana_;
};
