#include "app/CapturaVentana.h"

#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/window/FrmZxAlmacen.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

// The first article of the demo catalogue, in the line's first cell, validated silently so
// that no box waits for an answer.
void EntraLinea(vwin::FrmZxAlmacen& v) {
  grid::FlexGrid& g = v.Grilla();
  g.SetRow(1);
  g.SetCol(stock::col::Articulo);
  g.SetTextMatrix(1, stock::col::Articulo, QStringLiteral("101"));
  v.Validador().CampoValida(QStringLiteral("IdArticulo"), QStringLiteral("101"), true);
  g.SetTextMatrix(1, stock::col::Cantidad, QStringLiteral("5"));
}

}  // namespace

void ProgramaCaptura(vwin::FrmZxAlmacen& ventana, const QString& archivo) {
  QTimer::singleShot(0, &ventana, [&ventana, archivo] {
    ventana.EligeTipo(QStringLiteral("IR"));
    ventana.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
    ventana.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("Recepción de demostración"));
    ventana.DetalleOn(true);
    EntraLinea(ventana);
    ventana.MSFlexGrid2->viewport()->update();
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    const bool ok = ventana.grab().toImage().save(archivo);
    QTextStream(stdout) << (ok ? "Captura guardada: " : "No se pudo guardar la captura: ")
                        << archivo << "\n";
  });
}
