#pragma once
// The demonstration picture of the main window: a voucher is entered as a user would start
// one (a receipt with a line) and the window is saved as a PNG. Asked for with
// --captura=<file>; the window stays open afterwards.

#include <QString>

namespace vwin {
class FrmZxAlmacen;
}

// Schedules the entry and the picture once the event loop runs.
void ProgramaCaptura(vwin::FrmZxAlmacen& ventana, const QString& archivo);
