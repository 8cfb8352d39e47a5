#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>
#include <type_traits>

#include "data/ModSentenciasSQL.h"

namespace ado {
class Recordset;
}

// List, totaliser and family-level utilities of the shared module.

// The totaliser's list of category codes and running totals (written by the voucher totals).
extern QList<CampoValorSQL> gListaTotales;
// Position of the first entry of gListaTotales whose code, without characters 255 and NUL and
// trimmed, equals the trimmed value without regard to case; -1 when absent.
int BuscaEnListaTotales(const QString& Valor);

// Fills a combo box or list box from the recordset: each line is the text field in 200
// characters followed by the code field right-aligned in 25, so the code stays out of sight.
// Records with a Null text are skipped. False (the list untouched) for an empty recordset.
bool CargaListaDesdeRecordset(QWidget* lista, ado::Recordset& rs, const QString& campoTexto,
                              const QString& campoCodigo);

// Empties the cells of a grid row from a first column to the grid's last. Works on the flexible
// grid's model (Cols and a TextMatrix setter); a first column beyond the last changes nothing.
template <class Grilla>
void LimpiaFilaDesdeColumna(Grilla& grilla, long fila, long primeraColumna) {
  const long columnas = long(grilla.Cols());
  for (long c = qMax(0L, primeraColumna); c < columnas; ++c) {
    if constexpr (requires { grilla.SetTextMatrix(fila, c, QString()); }) {
      grilla.SetTextMatrix(fila, c, QString());
    } else if constexpr (requires { grilla.setTextMatrix(fila, c, QString()); }) {
      grilla.setTextMatrix(fila, c, QString());
    } else if constexpr (requires { grilla.TextMatrix(fila, c, QString()); }) {
      grilla.TextMatrix(fila, c, QString());
    } else {
      // Assigning to a copy of the cell would blank nothing.
      static_assert(std::is_lvalue_reference_v<decltype(grilla.TextMatrix(fila, c))>,
                    "the grid model needs a TextMatrix setter");
      grilla.TextMatrix(fila, c) = QString();
    }
  }
}

// Family levels: the widths of FLIA_NIVEL1..6 (group DATOS) and their running sums.
void CargaNivelesFamilia();
void CargaLongitudesFamilia();
// The parent family's code, or the empty text for a first-level code or one of no level.
QString ObtieneFamiliaPadre(const QVariant& codigo);
