/*
 * Hands the session's connection and mask path to the shared lookup engine, then seeds default
 * masks only when the file is absent.
 */
#include "lookup/MotorConsultasLookup.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ModMascaras.h"

void PreparaConsultasSesion(const QString& cadenaConexion, const QString& rutaMascaras) {
  Lib_ClsCons3& c = gConsulta();
  c.gConnString = cadenaConexion;
  c.gUsarMascarasConsultas = true;
  c.gRutaMascaraConsultas = rutaMascaras;
  if (!consultas::ExisteArchivo(rutaMascaras)) GeneraMascarasDefault(rutaMascaras);
}
