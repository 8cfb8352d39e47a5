#pragma once
// Tests on a real X server with a window manager: the outer test starts Xvfb and openbox on a
// display of its own and runs chosen tests of the same program there, in a process of their
// own; the inner tests act through the X server as a hand would (ServidorX.h) and answer real
// message boxes (CajasReales.h).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace forms::testing {

// True inside the run on the real display.
bool EnPantallaReal();

// The outer test: starts the display, then this program again on it, running the tests that
// filtro names (a gtest filter) with entorno's variables added to its environment.
// Skips, saying why, inside that run, when Xvfb, openbox, xprop or xdotool is not installed, and
// when the display does not come up within the time ctest leaves (a loaded machine is slow, not
// broken). Fails when Xvfb or openbox ends, when the run does not end within that time or ends
// badly, when it passed nothing or skipped a test, and when its output lacks a text of esperado.
// Both servers end with the test, however it ends.
void CorreEnPantallaReal(const QString& filtro, const QStringList& esperado = {},
                         const QProcessEnvironment& entorno = {});

}  // namespace forms::testing
