#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "data/ModSentenciasSQL.h"

namespace ado {
class Recordset;
}
namespace grid {
class FlexGrid;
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

// Empties the cells of a grid row from a first column to the grid's last; a first column
// beyond the last changes nothing.
void LimpiaFilaDesdeColumna(grid::FlexGrid& grilla, long fila, long primeraColumna);

// Family levels: the widths of FLIA_NIVEL1..6 (group DATOS) and their running sums.
void CargaNivelesFamilia();
void CargaLongitudesFamilia();
// The parent family's code, or the empty text for a first-level code or one of no level.
QString ObtieneFamiliaPadre(const QVariant& codigo);
