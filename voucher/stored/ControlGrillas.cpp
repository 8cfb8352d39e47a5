/*
 * Answers questions about the voucher grids: how many rows are in use, whether they fit the
 * printed form, whether a code is already there, and what to show in the status bar about the
 * current row. A row counts as used when its first column holds text, and both counting routines
 * rest on that one test. Row 0 holds captions, so counts and searches start at row 1. The limit
 * check and the item count run as numbered steps under the data layer's error box and leave their
 * figures in a structure of the caller's.
 */
#include "voucher/stored/ControlGrillas.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/forms/StatusBar.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/Comprobantes.h"

#include <cmath>

namespace guardados {

namespace {

bool Igual(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Compares the first column without regard to blanks at the ends or to capitals, and reports the
// first match. The row in ignorar is passed over so that a line being edited doesn't match itself;
// -1 passes over none. Without a match encontrada is not written.
bool Repetido(const grid::FlexGrid& g, const QString& texto, long ignorar, long* encontrada) {
  const long ultima = g.Rows() - 1;
  for (long r = 1; r <= ultima; ++r) {
    if (r == ignorar || !Igual(g.TextMatrix(r, 0), texto)) continue;
    if (encontrada) *encontrada = r;
    return true;
  }
  return false;
}

// Runs the steps with the data layer's error box under the routine's name; false when the
// operator left.
template <class Paso>
bool Pasos(int ultimo, const QString& rutina, Paso&& paso) {
  // The handler throws the current exception again to sort it: the end of the program goes
  // through, and any other fault becomes a box whose answer decides how the steps go on.
  return vb::RunSteps(1, ultimo, std::forward<Paso>(paso), [&](int) {
    try {
      throw;
    } catch (const vb::EndOfProgram&) {
      throw;
    } catch (...) {
      return vb::AnswerOfBox(gDB().TratamientoErrores(ErrorActual(), 18, rutina));
    }
  });
}

QString Detalle(const grid::FlexGrid& g) {
  return g.TextMatrix(g.Row(), 0).trimmed() + QStringLiteral(" - ") +
         g.TextMatrix(g.Row(), 1).trimmed();
}

}  // namespace

bool LineaEnUso(const grid::FlexGrid& g, long fila) {
  return !g.TextMatrix(fila, 0).trimmed().isEmpty();
}

// A missing grid counts as one with no used rows, so callers may pass null for a grid their window
// doesn't have.
long LineasEnUso(const grid::FlexGrid* g) {
  long n = 0;
  if (g)
    for (long r = 1; r < g->Rows(); ++r) n += LineaEnUso(*g, r) ? 1 : 0;
  return n;
}

bool ValidaCantidadLineasCpte(const QString& TC, const QString& letra,
                              const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                              const grid::FlexGrid* MSFlexGrid3, LimiteLineas& limite,
                              long Agragarle, int LineasAnteriores) {
  // An electronic voucher has no line limit, so the stored limit is set to 0 as well and the
  // tables aren't read.
  if (limite.esElectronica) {
    limite.CantLineas = 0;
    return true;
  }
  bool cabe = false;
  const bool completo = Pasos(3, QStringLiteral("ValidaCantidadLineasCpte"), [&](int& n) {
    // With LineasAnteriores at -1 the query is skipped and the limit already held in limite is
    // used, so it must have been filled by an earlier call.
    if (n == 1 && LineasAnteriores != -1) {
      ado::RecordsetPtr rs;
      gDB().AbrirRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC = ") +
                               stock::Texto(TC) + QStringLiteral(" AND LETRA = ") +
                               stock::Texto(letra) + QStringLiteral(" ORDER BY ID"),
                           rs);
      if (!rs || rs->State() != ado::adStateOpen)
        throw vb::RuntimeError(
            3704, QStringLiteral("Operation is not allowed when the object is closed."));
      limite.CantLineas =
          rs->EOF() ? 0
                    : vb::CLng(QVariant(
                          gUtiles()
                              .ConvierteMoneda(rs->Fields(QStringLiteral("CantLineas")).Value())
                              .toDouble()));
      gDB().CierraRecordset(rs);
    } else if (n == 2) {
      // A limit of 0, which also stands for a form without a row in the table, means no limit. The
      // answer is then yes, and step 3 must not follow, as it would compare the rows with 0.
      if (limite.CantLineas == 0) {
        cabe = true;
        n = 3;
        return;
      }
      limite.CantLineasUsadas = 0;
      for (const grid::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3})
        limite.CantLineasUsadas += int(LineasEnUso(g));
    } else if (n == 3) {
      // Agragarle is the number of rows about to be added: with a limit of 10 and 8 in use, 2 more
      // fit and 3 don't. The sum is made in 64 bits.
      cabe = qint64(limite.CantLineasUsadas) + Agragarle <= limite.CantLineas;
    }
  });
  // When the operator leaves after a fault the answer is no, whatever had been worked out before.
  return completo && cabe;
}

long CuentaItems(const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                 const grid::FlexGrid* MSFlexGrid3, CuentaDeItems& cuenta) {
  // Every figure starts from zero, so nothing is left over from an earlier count in the same
  // structure.
  cuenta = CuentaDeItems{};
  const bool completo = Pasos(3, QStringLiteral("CuentaItems&"), [&](int& n) {
    if (n == 1) {
      cuenta.CantTareas = LineasEnUso(MSFlexGrid1);
    } else if (n == 2 && MSFlexGrid2) {
      vb::Currency total;
      for (long r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (!LineaEnUso(*MSFlexGrid2, r)) continue;
        ++cuenta.CantArticulos;
        // The units in column 8 are added as Currency, a decimal type, which keeps sums such as
        // 0.1 + 0.2 exact; only the finished sum is turned into a double.
        total += gUtiles().ConvierteMoneda(MSFlexGrid2->TextMatrix(r, 8).trimmed());
        cuenta.TotUnidades = total.toDouble();
      }
    } else if (n == 3) {
      cuenta.CantOtrosConceptos = LineasEnUso(MSFlexGrid3);
    }
  });
  // If the operator leaves, the result is 0 although cuenta may hold the counts made up to then.
  return completo ? cuenta.CantTareas + cuenta.CantArticulos + cuenta.CantOtrosConceptos : 0;
}

void MuestraDetalleTareas(const grid::FlexGrid& MSFlexGrid1, forms::StatusBar& StatB) {
  vgrid::MuestraDetalle(Detalle(MSFlexGrid1), StatB, 4);
}

void MuestraDetalleOtrosConceptos(const grid::FlexGrid& MSFlexGrid3, forms::StatusBar& StatB) {
  vgrid::MuestraDetalle(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), 0).trimmed(), StatB, 4);
}

void MuestraDetalleArticulos(const grid::FlexGrid& MSFlexGrid2, forms::StatusBar& StatB,
                             int Columna) {
  // The description and the stock are shown under separate guards, so a failure in the first
  // doesn't keep the second from appearing.
  vb::IgnoreErrors([&] { vgrid::MuestraDetalle(Detalle(MSFlexGrid2), StatB, Columna); });
  vb::IgnoreErrors([&] {
    // Panels are numbered from 1. The first one whose key is Stock, in any capitals, gets the
    // figure from column 34 of the current row; without such a panel nothing more is shown.
    for (int i = 1; i <= StatB.Count(); ++i) {
      if (StatB.Panels(i)->Key().compare(QStringLiteral("Stock"), Qt::CaseInsensitive) != 0)
        continue;
      const double stock = gUtiles().ConvierteDoble(MSFlexGrid2.TextMatrix(MSFlexGrid2.Row(), 34));
      vgrid::MuestraDetalle(QStringLiteral("Stock: ") + vb::CStr(QVariant(stock)), StatB, i);
      return;
    }
  });
}

// The header row holds captions, not codes, and an empty code is no article.
bool ExisteEnGrid(const grid::FlexGrid& MsFlexGrid, const QString& idArt) {
  if (idArt.trimmed().isEmpty()) return false;
  // Passes -1 because no row is being edited here, so each row below the captions is compared.
  return Repetido(MsFlexGrid, idArt, -1, nullptr);
}

bool TareaRepetida(const grid::FlexGrid& MSFlexGrid1, const QString& Tarea, long FilaIgnorar,
                   long* FilaEncontrada) {
  return Repetido(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ArticuloRepetido(const grid::FlexGrid& MSFlexGrid2, const QString& Articulo, long FilaIgnorar,
                      long* FilaEncontrada) {
  return Repetido(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool OtrosConceptosRepetidos(const grid::FlexGrid& MSFlexGrid3, const QString& OtroConcepto,
                             long FilaIgnorar, long* FilaEncontrada) {
  return Repetido(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

void PintarColuma(long Columna, grid::FlexGrid& MsFlexGrid, long FilaDesde, long FilaHasta,
                  qint64 Color) {
  // Colouring works on the grid's current cell, so the current row is kept here and put back after
  // the loop.
  const long fila = MsFlexGrid.Row();
  // By default the painting starts at row 0, captions included, and runs to the last row; -1 in
  // either bound asks for that default.
  const long desde = FilaDesde == -1 ? 0 : FilaDesde;
  const long hasta = FilaHasta == -1 ? MsFlexGrid.Rows() - 1 : FilaHasta;
  for (long r = desde; r <= hasta; ++r) {
    // Each setting is guarded on its own, so a fault in one cell doesn't stop the rest of the
    // column.
    vb::IgnoreErrors([&] { MsFlexGrid.SetCol(Columna); });
    vb::IgnoreErrors([&] { MsFlexGrid.SetRow(r); });
    vb::IgnoreErrors([&] { MsFlexGrid.SetCellBackColor(Color); });
  }
  vb::IgnoreErrors([&] { MsFlexGrid.SetRow(fila); });
}

bool NumeroEsFraccion(const QVariant& Numero) {
  if (vb::IsNull(Numero)) throw vb::RuntimeError(94, QStringLiteral("Invalid use of Null"));
  const double x = gUtiles().ConvierteDoble(vb::CStr(Numero));
  // Compares the number with its nearest whole one: 2.5 differs from 2 and is a fraction, while
  // 3.00 is not. The sign makes no difference.
  return x != std::nearbyint(x);
}

}  // namespace guardados
