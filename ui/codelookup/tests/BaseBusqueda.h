#pragma once
// A database file with the suite's tables for the lookup's tests, its connection string as
// a host gives it, and statements run straight on a connection of the test's own.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/ado/Connection.h"

class BaseBusqueda : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs statements on the test's connection; fails the test on an error.
  void sql(const QString& texto);
  // The rows of a query: values joined by "|", rows by ";" (Null as NULL).
  QString filas(const QString& consulta);
  ado::ConnectionPtr nuevaConexion() const;

  QString cadena_;
  ado::ConnectionPtr cnn_;
};
