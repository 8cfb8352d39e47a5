/*
 * Gives the dialog tests a demo database with clean session globals, and a way to act on a modal
 * dialog. A modal call does not return until the dialog closes, so AlMostrarse has to be called
 * before it; its timer then fires inside the dialog's own event loop.
 */
#include "articles/dialogs/tests/BaseDialogos.h"

#include "session/ModSesion.h"
#include "stock/LiteralStock.h"

#include <QApplication>
#include <QTimer>

void AlMostrarse(std::function<void(QWidget*)> accion) {
  // Tries again every 10 ms until a visible modal widget exists, with no limit on the number of
  // tries.
  QTimer::singleShot(10, [accion] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
      accion(modal);
    else
      AlMostrarse(accion);
  });
}

void BaseDialogos::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  abreBaseDemo();
  ASSERT_TRUE(gDB().gOpenFlag);
  gUnidadMedidaBL = QStringLiteral("   6");
}

void BaseDialogos::TearDown() {
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void BaseDialogos::quitaCfg(const QString& clave) {
  ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave +
          QStringLiteral("'"));
}

void BaseDialogos::saldo(const QString& posicion, const QString& articulo, const QString& unidad,
                         const QString& cantidad) {
  // Static, so the sequence goes on across the tests of one run; the first row gets 101.
  static int secuencia = 100;
  ejecuta(QStringLiteral(
              "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
              "IdDeposito, IdPosicion, IdArticulo, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, "
              "Anulado) VALUES ('AJP', '000100000009X', 0, ") +
          QString::number(++secuencia) + QStringLiteral(", '2026-01-05 00:00:00.000', '   1', '") +
          posicion + QStringLiteral("', '") + stock::Codigo(articulo, 25) + QStringLiteral("', '") +
          stock::Codigo(unidad) + QStringLiteral("', ") + cantidad + QStringLiteral(", ") +
          cantidad + QStringLiteral(", '") + stock::Codigo(unidad) + QStringLiteral("', 0)"));
}
