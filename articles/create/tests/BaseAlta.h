#pragma once
// A fresh suite database without the demo company, opened on gDB, with the session values
// the quick creation reads, and small article fixtures.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/ado/Connection.h"

class BaseAlta : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An article row: code and barcode as stored (the caller pads them).
  void articulo(const QString& codigo, const QString& descripcion,
                const QString& barra = QString());
  // A second workstation on the same file.
  ado::ConnectionPtr otraConexion(int timeout = 1) const;
  QString texto(const QString& sql) { return valor(sql).toString(); }
  int cuenta(const QString& sql) { return valor(sql).toInt(); }

  QString ruta_;
};
