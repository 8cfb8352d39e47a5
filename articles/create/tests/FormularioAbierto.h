#pragma once
// A validation opens the quick creation form modally: the test acts on it once it is shown.

#include "articles/create/FrmArtAlta.h"
#include "platform/forms/testing/FormDriver.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs quien on the form once it is shown (abierto is then set); fails the test when it never
// opens.
inline void EnElFormulario(std::function<void(forms::testing::FormDriver&, FrmArtAlta&)> quien,
                           bool& abierto, int intentos = 200) {
  QTimer::singleShot(10, [quien, &abierto, intentos] {
    auto* f = qobject_cast<FrmArtAlta*>(QApplication::activeModalWidget());
    if (!f || !f->isVisible()) {
      if (intentos > 0) return EnElFormulario(quien, abierto, intentos - 1);
      ADD_FAILURE() << "the quick creation form did not open";
      return;
    }
    abierto = true;
    forms::testing::FormDriver d(f);
    quien(d, *f);
  });
}
