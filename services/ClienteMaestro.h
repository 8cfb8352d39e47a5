#pragma once
// The older master-data service: for a code, its description and the names of its category,
// brand, family and unit.

#include <QString>

#include "platform/net/Transfer.h"

struct DatosMaestro {
  QString descripcion, descRubro, descMarca, descFamilia, descUnidad;
  bool respuestaVacia = false;  // the service answered nothing at all
};

enum class ResultadoMaestro { Leido, SinConexion, Fallo };

// The answer text (an object, or a list holding it: brackets are dropped) read into datos;
// an empty text reads as a code not described. False, with the reason, when it is not JSON
// or one of the five values is null. Names are trimmed of control characters and kept to
// 50 characters, as the master tables hold them.
bool LeeMaestro(const QString& text, DatosMaestro& datos, QString& error);

// GET direccion + the code (escaped). SinConexion when the server could not be reached; Fallo
// with "HTTP Status = " and the status for an answer that is not a success.
ResultadoMaestro ConsultaMaestro(const QString& direccion, const QString& codigo,
                                 const net::Options& opciones, DatosMaestro& datos, QString& error);
