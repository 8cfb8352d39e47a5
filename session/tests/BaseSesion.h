#pragma once
// A fresh embedded database with the suite's tables on top of the shared fixture, with the
// session's globals reset around each test.

#include "data/testing/BaseDatosPrueba.h"

#include <functional>

class frmAcceso;

class BaseSesion : public BaseDatosPrueba {
 protected:
  BaseSesion() : BaseDatosPrueba("clave de prueba de sesion") {}
  void SetUp() override;
  void TearDown() override;

  // Creates the database file (the suite's tables, no demo rows) and answers its path.
  QString creaBase(const QString& nombre = QStringLiteral("sesion.db"));
  // gDB open on a new database, as an administrator.
  void abre(const QString& nombre = QStringLiteral("sesion.db"));
  // A suite user with the password enciphered as the suite stores it.
  void agregaUsuario(const QString& nombre, const QString& clave, bool admin,
                     const QString& sistema = QStringLiteral("ORVO"),
                     const QString& unidad = QString());
  QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }
  // From now on the embedded engine runs sustituto instead of the batches that begin with
  // prefijo, veces times (-1: always).
  void sustituyeConsulta(const QString& prefijo, const QString& sustituto, int veces);
  // The login dialog is answered by this function instead of being shown.
  void respondeDialogo(std::function<void(frmAcceso&)> responde);

  QString base_;
};
