/*
 * Adds up the lines in use of a voucher's grids and writes the results as coloured rows of a
 * totals grid. TotalizadorControl resets that grid, then goes through the sections whose tab is
 * visible, and finally paints the closing row. The rows go through Totales, which fills the last
 * row and adds an empty one, so the steps must run in order. The article section groups quantities
 * in the shared gListaTotales and leaves them there when it ends.
 */
#include "voucher/stored/Totalizador.h"

#include "voucher/stored/ControlGrillas.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/forms/StaticControls.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilListas.h"

#include <cmath>

namespace guardados {

namespace {

// Row colours: the heading of a section, a row of its breakdown, and the closing row.
constexpr qint64 kResumen = 12648447, kCategoria = 12640511, kCierre = 16711680;

// How the articles are grouped: the column of the articles grid that holds the key, and where to
// find the name of that key.
struct Desglose {
  long columna;
  QString tabla, clave;  // the table that names the code, and its key column
};

// If both breakdowns are asked for, the category wins.
Desglose Elige(bool rubro, bool tipo) {
  if (rubro) return {28, QStringLiteral("V_ta_Rubros"), QStringLiteral("IdRubro")};
  if (tipo) return {27, QStringLiteral("V_ta_TipoArticulo"), QStringLiteral("IdTipo")};
  // Without a breakdown each article is its own row, named by the article master.
  return {0, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO")};
}

// Keeps one rule between calls: the last row of the grid is empty and is the next to be written.
class Totales {
 public:
  explicit Totales(grid::FlexGrid& t) : t_(t) {}
  // With conC2 false the third cell is not touched, for a section that has a count but no
  // quantity.
  void Escribe(const QString& c0, const QString& c1, const QString& c2, qint64 color,
               bool conC2 = true) {
    const long r = t_.Rows() - 1;
    t_.SetTextMatrix(r, 0, c0);
    t_.SetTextMatrix(r, 1, c1);
    if (conC2) t_.SetTextMatrix(r, 2, c2);
    PintarFila(r, t_, color);
    // The new empty row is what the next call fills, or what the last step paints as the closing
    // row.
    t_.SetRows(t_.Rows() + 1);
  }
  grid::FlexGrid& t_;
};

// A null grid still gives a heading, with zero lines and zero time.
void SeccionTareas(const grid::FlexGrid* g, const QString& titulo, Totales& t) {
  long lineas = 0;
  double minutos = 0;
  if (g)
    for (long r = 1; r < g->Rows(); ++r) {
      if (!LineaEnUso(*g, r)) continue;
      ++lineas;
      // Each line is rounded to whole minutes before it is added, so the sum has no fractions to
      // lose when it becomes an integer.
      minutos += std::nearbyint(
          HoraAMinutos(g->TextMatrix(r, 2), QStringLiteral("HHHH"), QStringLiteral("MM"), true));
    }
  // Lines of 90 and 125 minutes add up to 215, shown as 3:35.
  const qint64 total = qint64(minutos);
  t.Escribe(titulo, QString::number(lineas),
            QString::number(total / 60) + QLatin1Char(':') + QString::number(total % 60), kResumen);
}

// One pass over the grid gathers both the grand total and the totals by key; the rows are written
// afterwards because the heading with the grand total goes first.
void SeccionArticulos(const grid::FlexGrid* g, const QString& titulo, const Desglose& d,
                      Totales& t) {
  // The list is shared, so the totals of an earlier run must be dropped before adding.
  gListaTotales.clear();
  long lineas = 0;
  double total = 0;
  if (g)
    for (long r = 1; r < g->Rows(); ++r) {
      if (!LineaEnUso(*g, r)) continue;
      const QString clave = g->TextMatrix(r, d.columna).trimmed();
      const double q = gUtiles().ConvierteDoble(g->TextMatrix(r, 8));
      // The first line with a key adds an entry and later ones add to it. Totals are kept as text
      // and turned back into numbers for each sum: quantities of 24 and 6 under one key end as 30.
      const int i = BuscaEnListaTotales(clave);
      if (i < 0)
        gListaTotales.append(CampoValorSQL{clave, vb::CStr(QVariant(q))});
      else
        gListaTotales[i].Valor =
            vb::CStr(QVariant(q + gUtiles().ConvierteDoble(gListaTotales[i].Valor)));
      total += q;
      ++lineas;
    }
  t.Escribe(titulo, QString::number(lineas), vb::CStr(QVariant(total)), kResumen);
  if (lineas == 0) return;
  for (const CampoValorSQL& e : gListaTotales) {
    // The cleaned key serves only for the lookup; the row shows the key as it was grouped.
    const QString codigo =
        gUtiles().QuitaCaracteres(e.Campo, QString(QChar(0xFF)), QString(QChar(0))).trimmed();
    const QString descripcion = gDB().DatosTabla(d.tabla, codigo, QStringLiteral("Descripcion"),
                                                 d.clave, 8, QString(), true, false);
    t.Escribe(e.Campo + QLatin1Char('-') + descripcion, QString(), e.Valor, kCategoria);
  }
}

}  // namespace

void PintarFila(long Fila, grid::FlexGrid& MsFlexGrid, qint64 Color) {
  // The cell colour applies to the current cell, so the selection has to walk along the row; the
  // column is remembered to put it back.
  const long col = MsFlexGrid.Col();
  for (long c = 0; c < MsFlexGrid.Cols(); ++c) {
    MsFlexGrid.SetCol(c);
    MsFlexGrid.SetRow(Fila);
    MsFlexGrid.SetCellBackColor(Color);
  }
  MsFlexGrid.SetCol(col);
}

void TotalizadorControl(const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                        const grid::FlexGrid* MSFlexGrid3, grid::FlexGrid& MSFlexGrid4,
                        const forms::TabStrip& SSTab1, bool AbiertoPorRubro, bool AbiertoPorTipo) {
  Totales t(MSFlexGrid4);
  vb::RunSteps(
      1, 5,
      [&](int& n) {
        switch (n) {
          case 1:
            // Leaves the heading row and one row below it, emptied of old text, ready for the
            // first Escribe.
            MSFlexGrid4.SetRows(2);
            for (long c = 0; c < MSFlexGrid4.Cols(); ++c)
              MSFlexGrid4.SetTextMatrix(1, c, QString());
            break;
          case 2:
            if (SSTab1.TabVisible(0)) SeccionTareas(MSFlexGrid1, SSTab1.TabCaption(0), t);
            break;
          case 3:
            if (SSTab1.TabVisible(1))
              SeccionArticulos(MSFlexGrid2, SSTab1.TabCaption(1),
                               Elige(AbiertoPorRubro, AbiertoPorTipo), t);
            break;
          case 4:
            if (SSTab1.TabVisible(2))
              t.Escribe(SSTab1.TabCaption(2), QString::number(LineasEnUso(MSFlexGrid3)), QString(),
                        kResumen, false);
            break;
          case 5:
            // Escribe has left an empty row at the end, and that one becomes the closing row. With
            // all tabs hidden it is row 1.
            PintarFila(MSFlexGrid4.Rows() - 1, MSFlexGrid4, kCierre);
            break;
        }
      },
      [&](int) {
        // Throwing the current exception again lets its type be told apart: the end of the program
        // must go on upwards, while any other error is shown and the answer goes back to the step
        // runner.
        try {
          throw;
        } catch (const vb::EndOfProgram&) {
          throw;
        } catch (...) {
          return vb::AnswerOfBox(
              gDB().TratamientoErrores(ErrorActual(), 18, QStringLiteral("TotalizadorControl")));
        }
      });
}

}  // namespace guardados
