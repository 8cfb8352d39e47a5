#pragma once
// A fresh embedded database per test on top of the shared fixture, with every batch the
// engine receives kept in enviados_.

#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "data/testing/MotorGrabador.h"

#include <QStringList>

class BaseDePrueba : public BaseDatosPrueba {
 protected:
  void SetUp() override;

  // Opens gDB on a new database (inside the temporary folder).
  void abre(const QString& nombre = QStringLiteral("prueba.db"), bool esAdmin = true,
            bool conEsquema = true);
  QString leeArchivo(const QString& ruta) const;

  QStringList enviados_;  // batches the engine received
};
