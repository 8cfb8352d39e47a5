#pragma once
// An empty database per test (the suite's tables, no demo rows), settings, stock rows and
// a text measure of 100 twips a character.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/testing/FormDriver.h"
#include "voucher/grid/MedidaTexto.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>

struct MedidaFija : vgrid::MedidaTexto {
  long Ancho(const QString& texto) const override { return 100L * long(texto.size()); }
};

class BaseGrilla : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;
  void ponTipo(const QString& codigo, const QString& sistema);
  // One stock row of the article in the warehouse (codes as stored).
  void ponStock(const QString& articulo, const QString& deposito, const QString& lote,
                const QString& serie, const QString& cantidad);
  MedidaFija medida_;
  int secuencia_ = 0;
};

// Runs the test's steps on a dialog of type F once it is shown modally.
template <class F>
void AlMostrarseDialogo(std::function<void(F&, forms::testing::FormDriver&)> pasos,
                        int intentos = 50) {
  QTimer::singleShot(10, [pasos, intentos] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<F*>(w); f && f->isVisible()) {
        forms::testing::FormDriver d(f);
        pasos(*f, d);
        return;
      }
    if (intentos > 0) return AlMostrarseDialogo<F>(pasos, intentos - 1);
    ADD_FAILURE() << "the dialog was not shown";
  });
}
