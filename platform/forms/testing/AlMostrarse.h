#pragma once
// A form a test's action opens modally blocks the test until it closes: the test posts its
// steps first, and they run on the form once it is shown.

#include "platform/forms/testing/FormDriver.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace forms::testing {

// Runs pasos on the first visible top-level T, looking every 10 ms; fails the test naming the
// form when none is shown within the tries.
template <class T>
void AlMostrarse(std::function<void(FormDriver&, T&)> pasos, std::string nombre,
                 int intentos = 200) {
  QTimer::singleShot(10, [pasos = std::move(pasos), nombre = std::move(nombre), intentos] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) {
        FormDriver d(f);
        pasos(d, *f);
        return;
      }
    if (intentos > 0) return AlMostrarse<T>(pasos, nombre, intentos - 1);
    ADD_FAILURE() << nombre << " was not shown";
  });
}

}  // namespace forms::testing
