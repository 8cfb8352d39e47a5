/*
 * Lays out the voucher window's line grid and keeps some of its column widths per user as one text
 * of numbers. InicializaGridsVentana runs the shared layout first, puts the kept widths over it
 * and then applies the window's own rules, so a later step wins over an earlier one.
 * GrabaAnchoColumnas writes the text that RecuperaAnchoColumnas reads back under the same key.
 */
#include "voucher/grid/AnchosColumnas.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/Errores.h"

namespace vgrid {

namespace {

// This order is the format of the stored text: changing it would put widths saved earlier on the
// wrong columns.
constexpr long kKeptCols[] = {0, 1, 5, 8, 6};

}  // namespace

QString ClaveAnchoColumnas() { return QStringLiteral("CFG_GridArt_STK_") + gUsuarioLogeado; }

QString TextoAnchoColumnas(const grid::FlexGrid& g) {
  QString t;
  for (long c : kKeptCols) t += QString::number(g.ColWidth(c)) + QLatin1Char('|');
  return t;
}

void GrabaAnchoColumnas(const grid::FlexGrid& g) {
  vb::IgnoreErrors([&] {
    GrabaDfg(ClaveAnchoColumnas(), TextoAnchoColumnas(g), QString(), false, QStringLiteral("DATOS"),
             true);
  });
}

void AplicaAnchoColumnas(grid::FlexGrid& g, const QString& texto) {
  QString resto = texto.trimmed();
  int n = 0;
  while (!resto.isEmpty()) {
    qsizetype p = resto.indexOf(QLatin1Char('|'));
    if (p < 0) p = resto.size();
    const QString item = resto.left(p);
    resto = resto.mid(p + 1);
    // Pieces after the fifth are dropped. With "1500|3000|400" columns 0, 1 and 5 are set, and 8
    // and 6 keep the width they had.
    if (n >= 5) continue;
    // n moves on before the conversion, so a piece that fails still uses up its column and the
    // next one meets its own.
    const long col = kKeptCols[n++];
    vb::IgnoreErrors([&] {
      const double twips = gUtiles().ConvierteMoneda(item).toDouble();
      g.SetColWidth(col, long(qRound64(twips)));
    });
  }
}

void RecuperaAnchoColumnas(grid::FlexGrid& g) {
  QString texto;
  // When the read throws, texto stays empty and the layout's widths stand.
  vb::IgnoreErrors([&] { texto = Cfg(ClaveAnchoColumnas(), QStringLiteral("DATOS")); });
  AplicaAnchoColumnas(g, texto);
}

void InicializaGridsVentana(const VentanaGrilla& v) {
  const QString tipo = v.entradaTipo.left(4);
  auto paso = [&](int& n) {
    switch (n) {
      case 1: {
        GrillasComprobante g;
        g.lineas = v.grilla;
        g.txtEdit2 = v.txtEdit2;
        InicializaGrids(g, *v.medida, tipo);
        break;
      }
      case 2:
        RecuperaAnchoColumnas(*v.grilla);
        break;
      case 3:
        if (gAsignaLoteAutomaticoIng) {
          v.grilla->SetColWidth(24, v.medida->X(20));
          v.grilla->SetTextMatrix(0, 24, QStringLiteral("Nro. Lote"));
        }
        break;
      case 4:
        // Must follow step 2, where a kept width could open column 6 again.
        if (v.transferencia) v.grilla->SetColWidth(6, 0);
        break;
      case 5:
        if (v.txtEdit2) v.txtEdit2->hide();
        break;
    }
  };
  vb::RunSteps(1, 5, paso, [](int) { return RespondeError(QStringLiteral("Inicializa"), true); });
}

}  // namespace vgrid
