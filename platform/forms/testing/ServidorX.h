#pragma once
// On the real display (PantallaReal.h), through the X server as a hand gives them: keys, text
// and clicks of the mouse (xdotool), and what the window manager lists on the root window
// (xprop). The program's events run while a tool works: it answers what the tool sends.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace forms::testing {

// Runs events until cond holds or ms pass: the window manager of a loaded machine takes its
// time, and a wait that holds ends at once.
bool EsperaQue(const std::function<bool()>& cond, int ms = 30000);

// xdotool with its arguments; false when it is not installed, failed or did not end.
bool Xdotool(const QStringList& argumentos);
// Keys pressed on the focused window (xdotool's names: "Return", "Tab", "7").
bool TeclasReales(const QStringList& teclas);
// Text typed into the focused control.
bool EscribeReal(const QString& texto);
// The pointer moved to global (screen coordinates), coming from elsewhere, then one click of
// the left button.
bool ClickReal(const QPoint& global);

// The X window ids a property of the root window lists (xprop's "window id # 0x..., 0x..."),
// such as "_NET_ACTIVE_WINDOW" or "_NET_CLIENT_LIST_STACKING" (bottom to top).
QList<quint64> VentanasRaiz(const char* propiedad);

}  // namespace forms::testing
