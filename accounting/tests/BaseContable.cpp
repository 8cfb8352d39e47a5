/*
 * Puts a test on its own demo database with a known logged-in workstation, and clears that state
 * afterwards. SetUp resets the session globals before it opens the file and sets fixed values, so
 * nothing left by an earlier test shows through.
 */
#include "accounting/tests/BaseContable.h"

#include "accounting/Talonarios.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "schema/CreaBaseDatos.h"
#include "session/ModSesion.h"

#include <QFileInfo>

void AbreBaseContable(const QString& ruta) {
  // An existing file is opened with the data it holds. A failed creation returns from this
  // function alone, before the open, and the caller carries on.
  if (!QFileInfo::exists(ruta)) {
    QString error;
    ASSERT_TRUE(schema::CreaBaseDatos(ruta, true, true, &error)) << error.toStdString();
  }
  AbreBaseEmbebida(ruta);
}

void BaseContable::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  ruta_ = dir_.filePath(QStringLiteral("demo.db"));
  AbreBaseContable(ruta_);
  gUsuarioLogeado = QStringLiteral("ADMIN");
  gUnidadNegocio = QStringLiteral("   1");
  gCaja = QStringLiteral("1");
  gPeriodo = 2026;
  gParametroAdicional = QStringLiteral("0");
  gTalonarioActual = 0;
}

void BaseContable::TearDown() {
  BaseDatosPrueba::TearDown();
  ReiniciaGlobalesSesion();
  gUsuarioLogeado.clear();
}

void BaseContable::agregaTalonario(const QString& tc, int talonario, qint64 ultimo, qint64 desde,
                                   qint64 hasta, const QString& sistema) {
  // The arg calls follow the marker numbers, not the columns: sistema is %6 and must come last.
  ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, Sistema, Letras, "
                         "Externo, Modificanumeracion, Signo, X_ULTIMO_NRO, X_NRO_DESDE, "
                         "X_NRO_HASTA, X_SUC_DEFAULT) VALUES ('%1', %2, 'Prueba', '%6', 'X', 0, "
                         "0, 1, %3, %4, %5, 1)")
              .arg(tc)
              .arg(talonario)
              .arg(ultimo)
              .arg(desde)
              .arg(hasta)
              .arg(sistema));
}
