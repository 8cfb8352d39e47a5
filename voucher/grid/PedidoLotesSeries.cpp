/*
 * Runs the requests for lots, series and positions of a voucher line: each copies the line's data
 * into a dialog, loads and shows it, then copies the results back to the caller's references. The
 * work is cut into numbered steps run by vb::RunSteps, with errors answered under the routine's
 * name. Each step is a separate call of the lambda, so the dialog and its data are declared
 * outside it to survive from one step to the next. Outgoing requests also collect what other grid
 * lines of the article already take, before the dialog loads.
 */
#include "voucher/grid/PedidoLotesSeries.h"

#include "data/Dll_Utiles.h"
#include "platform/forms/StaticControls.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "stock/ListaSeriesLotes.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/Errores.h"
#include "voucher/grid/FrmCargaLotesySeries.h"

namespace vgrid {
using namespace lotes;

namespace {

// Holds the one installed position dialog in a function-local static, created on first use. It is
// null until InstalaDialogoLoteyPosicion runs, and a later installation destroys the dialog it
// replaces.
std::unique_ptr<DialogoLoteyPosicion>& DialogoPosiciones() {
  static std::unique_ptr<DialogoLoteyPosicion> d;
  return d;
}

template <class Paso>
void Pasos(int ultimo, const QString& rutina, Paso&& paso) {
  vb::RunSteps(1, ultimo, std::forward<Paso>(paso),
               [&](int) { return RespondeErrorDatos(rutina); });
}

}  // namespace

void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                   const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie,
                   bool Lote, bool Talle) {
  if (Cantidad == 0) {
    SerieNvo.clear(), LoteNvo.clear();
    return;
  }
  std::unique_ptr<FrmCargaLotesySeries> f;
  Pasos(4, QStringLiteral("PideSerieLote"), [&](int& n) {
    switch (n) {
      case 1:
        f = std::make_unique<FrmCargaLotesySeries>();
        f->d.Cantidad = Cantidad;
        f->d.EsSerie = Serie, f->d.EsLote = Lote, f->d.EsTalle = Talle;
        f->d.Articulo = Articulo;
        f->d.SeriesAnteriores = SerieAnt, f->d.LotesAnteriores = LoteAnt;
        break;
      case 2:
        f->CargaDatos();
        f->lblArticulo->SetCaption(Articulo);
        break;
      case 3:
        f->ShowModal();
        break;
      case 4:
        // The old lists went into SeriesAnteriores and LotesAnteriores, so Series and Lotes start
        // empty and hold only what the dialog puts there. pAceptado is not consulted here, unlike
        // in the outgoing request.
        SerieNvo = f->d.Series.trimmed(), LoteNvo = f->d.Lotes.trimmed();
        break;
    }
  });
}

// Row 0 is skipped. Pairs repeated on several rows are not merged: each keeps its own place and
// quantity. If one row holds pairs A and B with the single quantity 2, the results are |A|B| and
// |2|0|. With no pairs, both results are empty strings without bars.
void CuentaLotesEnGrilla(const grid::FlexGrid& Grilla, const QString& Articulo,
                         QString& LotesEnGrid, QString& CantidadesEnGrid, long filaExcluida) {
  QStringList pares, cantidades;
  for (long r = 1; r < Grilla.Rows(); ++r) {
    if (r == filaExcluida) continue;
    if (Grilla.TextMatrix(r, col::Articulo).compare(Articulo, Qt::CaseInsensitive) != 0) continue;
    const QStringList p = ItemsDeLista(Grilla.TextMatrix(r, col::NroLote));
    QStringList q = ItemsDeLista(Grilla.TextMatrix(r, col::NroSerie));
    // Each pair keeps its own quantity, so the two lists stay parallel.
    while (q.size() < p.size()) q << QStringLiteral("0");
    pares += p;
    // Quantities beyond the row's number of pairs are cut off; otherwise they would shift the
    // quantities of every later row.
    cantidades += q.mid(0, p.size());
  }
  LotesEnGrid = pares.isEmpty()
                    ? QString()
                    : QLatin1Char('|') + pares.join(QLatin1Char('|')) + QLatin1Char('|');
  CantidadesEnGrid = cantidades.isEmpty()
                         ? QString()
                         : QLatin1Char('|') + cantidades.join(QLatin1Char('|')) + QLatin1Char('|');
}

bool PideSerieLote_Salidas(const grid::FlexGrid& Grilla, const QString& Articulo,
                           const QString& Descripcion, double& Cantidad,
                           const QString& SeriesLoteAnt, const QString& CantidadANT,
                           QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie,
                           bool Talle, QString& Deposito, bool MostrarForm, bool PermiteDecimales) {
  bool aceptado = false;
  std::unique_ptr<FrmCargaLotesySeries> f;
  Pasos(6, QStringLiteral("PideSerieLote_Salidas"), [&](int& n) {
    switch (n) {
      case 1:
        if (Deposito.isEmpty()) Deposito = Cfg(QStringLiteral("DepositoDefault")).trimmed();
        // Jumps past the steps that build and load the dialog. f is still null then, which step 6
        // checks, so the result is false although Deposito may already have received its default.
        if (Cantidad == 0) n = 6;
        break;
      case 2: {
        f = std::make_unique<FrmCargaLotesySeries>();
        LotesSeriesDatos& d = f->d;
        d.Cantidad = Cantidad;
        d.Articulo = Articulo;
        d.EsConsultaDeSerieLote = true;
        d.EsLote = Lote, d.EsSerie = Serie, d.EsTalle = Talle;
        d.PermiteDecimales = PermiteDecimales;
        d.Deposito = gUtiles().FormateaCodigo(Deposito.trimmed(), 4);
        // In outgoing mode Lotes carries the lot pairs and Series their quantities, both on the
        // way in and on the way back in step 6.
        d.Lotes = SeriesLoteAnt;
        d.Series = CantidadANT;
        break;
      }
      case 3:
        // Must come before CargaDatos, because the lists of other lines are among the members that
        // have to be set before the grid is filled.
        CuentaLotesEnGrilla(Grilla, Articulo, f->d.LotesExistentes, f->d.SeriesExistentes,
                            Grilla.Row());
        break;
      case 4:
        f->d.MostrarForm = MostrarForm;
        f->CargaDatos();
        f->lblArticulo->SetCaption(Articulo + QStringLiteral(" - ") + Descripcion);
        break;
      case 5:
        if (MostrarForm)
          f->ShowModal();
        else
          f->d.CmdAceptar_Click();
        break;
      case 6:
        // The caller's outputs are written only after acceptance, so a refusal leaves them as they
        // were. Cantidad is taken back too, since the dialog's own value may differ from the one
        // requested.
        if (!f || !f->d.pAceptado) break;
        aceptado = true;
        SeriesLoteNvo = f->d.Lotes;
        CantidadesNvo = f->d.Series;
        Cantidad = f->d.Cantidad;
        break;
    }
  });
  return aceptado;
}

void InstalaDialogoLoteyPosicion(std::unique_ptr<DialogoLoteyPosicion> dialogo) {
  DialogoPosiciones() = std::move(dialogo);
}

void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                      const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                      QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote) {
  if (Cantidad == 0 || !DialogoPosiciones()) {
    PosicionNVO.clear(), LoteNvo.clear();
    return;
  }
  DialogoLoteyPosicion::Datos d;
  Pasos(2, QStringLiteral("PidePosicionLote"), [&](int& n) {
    if (n == 1) {
      d.Cantidad1 = Cantidad;
      // One earlier position or lot is enough to open the dialog in its consultation mode; with
      // both empty it is off.
      d.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
      d.EsPosicion = Posicion, d.EsLote = Lote;
      d.IUNIDAD = IdUnidad, d.Articulo = Articulo, d.Deposito = Deposito;
      d.PosicionesAnteriores = PosicionAnt, d.LotesAnteriores = LoteAnt;
      d.lblArticulo = Articulo;
      DialogoPosiciones()->Muestra(d);
    } else {
      PosicionNVO = d.Posiciones.trimmed(), LoteNvo = d.Lotes.trimmed();
    }
  });
}

}  // namespace vgrid
