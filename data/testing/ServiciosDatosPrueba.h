#pragma once
// The data services for tests: the end of the program throws vb::EndOfProgram, the login
// dialog and the file picker answer what the test gives, and the reconnection window and
// its pauses are counted and scripted.

#include "data/ServiciosDatos.h"
#include "platform/vb/StepRunner.h"

#include <QStringList>

#include <functional>
#include <vector>

class ServiciosDatosPrueba : public ServiciosDatos {
 public:
  std::optional<DatosConexion> PideDatosConexion(const DatosConexion& inicial) override {
    ++dialogos;
    if (!pideDatos) return std::nullopt;
    return pideDatos(inicial);
  }
  void FinalizaPrograma() override {
    ++finales;
    throw vb::EndOfProgram();
  }
  QString PideArchivoBase(const QString& titulo, const QString& filtro) override {
    archivosPedidos << titulo + QLatin1Char('|') + filtro;
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
  }
  void MuestraReconexion(const EstadoReconexion& estado) override {
    ventanaAbierta = true;
    estados.push_back(estado);
  }
  RespuestaReconexion LeeRespuestaReconexion() override {
    const RespuestaReconexion r = respuesta;
    respuesta = RespuestaReconexion::Ninguna;
    return r;
  }
  void CierraReconexion() override { ventanaAbierta = false; }
  void PausaReconexion() override {
    ++pausas;
    if (alPausar) alPausar(pausas);
  }

  std::function<std::optional<DatosConexion>(const DatosConexion&)> pideDatos;
  int dialogos = 0;
  int finales = 0;
  QStringList archivos;  // the files the picker answers, in turn
  QStringList archivosPedidos;
  // The reconnection window: what it showed, and what the operator presses next.
  std::vector<EstadoReconexion> estados;
  bool ventanaAbierta = false;
  RespuestaReconexion respuesta = RespuestaReconexion::Ninguna;
  int pausas = 0;
  std::function<void(int)> alPausar;  // called with the number of the pause
};
