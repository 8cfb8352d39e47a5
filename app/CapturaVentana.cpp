/*
 * Fills in a sample voucher through the real window and saves a picture of it. The work waits for
 * the event loop, then sets the header fields by call and enters the line with synthetic clicks
 * and keys sent to the focused control, so the grid's own handlers run.
 */
#include "app/CapturaVentana.h"

#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/window/FrmZxAlmacen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>

namespace {

// Keys as the keyboard sends them: digits, and "\r" for Enter, to the focused control.
void Teclea(const QString& texto) {
  for (const QChar c : texto) {
    const bool enter = c == QLatin1Char('\r');
    // A digit's character code equals its Qt key code, so only Enter needs a mapping.
    const int tecla = enter ? int(Qt::Key_Return) : int(c.unicode());
    const QString t = enter ? QStringLiteral("\r") : QString(c);
    if (QWidget* w = QApplication::focusWidget()) {
      QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, t);
      QApplication::sendEvent(w, &abajo);
    }
    // Focus is looked up again because the key press may have moved it or closed the editor.
    if (QWidget* w = QApplication::focusWidget()) {
      QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, t);
      QApplication::sendEvent(w, &arriba);
    }
    forms::DoEvents(forms::Yield::Now);
  }
}

// A click on a cell of the line grid.
void ClicCelda(grid::FlexGridView& vista, long fila, long columna) {
  QWidget* w = vista.viewport();
  const QPoint en = vista.CellRect(fila, columna).center();
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // On release the left button is still the cause of the event but no longer among those held
    // down.
    QMouseEvent e(tipo, en, w->mapTo(w->window(), en), w->mapToGlobal(en), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  forms::DoEvents(forms::Yield::Now);
}

}  // namespace

void ProgramaCaptura(vwin::FrmZxAlmacen& ventana, const QString& archivo) {
  // The window is also the timer's context object, so the call is dropped if the window is
  // destroyed first.
  QTimer::singleShot(0, &ventana, [&ventana, archivo] {
    QApplication::setActiveWindow(&ventana);
    ventana.EligeTipo(QStringLiteral("IR"));
    ventana.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
    ventana.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("Recepción de demostración"));
    ventana.DetalleOn(true);
    // The first article of the demo catalogue and its quantity, typed into the grid.
    ClicCelda(*ventana.MSFlexGrid2, 1, stock::col::Articulo);
    Teclea(QStringLiteral("101\r"));
    // The quantity cell is clicked explicitly, so the entry does not depend on where Enter leaves
    // the cursor.
    ClicCelda(*ventana.MSFlexGrid2, 1, stock::col::Cantidad);
    Teclea(QStringLiteral("5\r"));
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    const bool ok = ventana.grab().toImage().save(archivo);
    QTextStream(stdout) << (ok ? "Captura guardada: " : "No se pudo guardar la captura: ")
                        << archivo << "\n";
  });
}
