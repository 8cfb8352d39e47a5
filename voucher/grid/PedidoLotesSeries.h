#pragma once
// Asking for the lots and series of a line: incoming (the units' numbers typed), outgoing
// (drawn from the stock of the warehouse, shown or silently accepted), and positions with
// lots through the lot-and-position form of a higher layer.

#include <QString>

#include <memory>

namespace grid {
class FlexGrid;
}

namespace vgrid {

// Incoming line: the new serial and lot lists (both empty for a quantity of 0 or Cancel).
void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                   const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie,
                   bool Lote, bool Talle);

// Outgoing line. Deposito empty takes the setting DepositoDefault (and comes back so).
// The current row of Grilla is the line being edited: its own earlier draw is not counted
// against it. False when the operator cancelled or the stock fell short (the line must be
// refused); the outputs and Cantidad then stay as they were. A quantity of 0 asks nothing.
bool PideSerieLote_Salidas(const grid::FlexGrid& Grilla, const QString& Articulo,
                           const QString& Descripcion, double& Cantidad,
                           const QString& SeriesLoteAnt, const QString& CantidadANT,
                           QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie,
                           bool Talle, QString& Deposito, bool MostrarForm,
                           bool PermiteDecimales = false);

// The lot pairs and quantities of the grid's lines of the article (code compared in any
// case, blanks kept), joined item by item and kept parallel; filaExcluida is left out.
void CuentaLotesEnGrilla(const grid::FlexGrid& Grilla, const QString& Articulo,
                         QString& LotesEnGrid, QString& CantidadesEnGrid, long filaExcluida = -1);

// The lot-and-position form, supplied by a higher layer.
class DialogoLoteyPosicion {
 public:
  struct Datos {
    double Cantidad1 = 0;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsLote = false;
    QString IUNIDAD, Articulo, Deposito, PosicionesAnteriores, LotesAnteriores;
    QString lblArticulo;        // caption of its article label
    QString Posiciones, Lotes;  // out
  };
  virtual ~DialogoLoteyPosicion() = default;
  // CargaDatos, then shown modally; the outputs filled when it closes.
  virtual void Muestra(Datos& datos) = 0;
};
void InstalaDialogoLoteyPosicion(std::unique_ptr<DialogoLoteyPosicion> dialogo);

void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                      const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                      QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote);

}  // namespace vgrid
