#pragma once
// Tests on a real X server with a window manager: the outer test starts Xvfb and openbox on a
// display of its own and runs the chosen tests of the same executable there, in a process of
// their own; the inner tests type through the X server with xdotool, as a hand would.

#include <QString>
#include <QStringList>

#include <functional>

namespace forms::testing {

// True inside the process that runs on the real display.
bool EnPantallaReal();

// The outer test: starts the display, runs the tests that filtro names (gtest filter) on it
// and fails when they fail or do not all pass; skips when Xvfb, openbox or xdotool is not
// installed, and inside the inner process.
void CorreEnPantallaReal(const QString& filtro);

// Runs events until cond holds or ms pass.
bool EsperaQue(const std::function<bool()>& cond, int ms = 5000);

// Keys pressed through the X server on the focused window (xdotool key names: "Return",
// "Tab"), waiting until the program has taken them; false when xdotool failed.
bool TeclasReales(const QStringList& teclas);
// Text typed through the X server into the focused control.
bool EscribeReal(const QString& texto);

}  // namespace forms::testing
