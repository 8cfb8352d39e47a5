#pragma once
// The logic of the lot-and-position form on its grid: the modes, the balances of the
// article by position and lot (and outside positions), the proposal of a distribution,
// the restore of an earlier one, the check of a typed quantity, the toolbar and the accept
// with its lists. Quantities are exact decimals; a cell reads the same with "," or ".".

#include "platform/vb/Currency.h"
#include "voucher/grid/MedidaTexto.h"

#include <QString>
#include <QStringList>

namespace grid {
class FlexGrid;
}

namespace vextras {

// A quantity cell or a typed quantity: "," or "." as the decimal point, blanks around;
// false for a text that is no number (an empty cell reads as 0).
bool LeeCantidad(const QString& texto, vb::Currency& valor);
vb::Currency Cantidad(const QString& texto);
// The form cells are written in: the regional decimal separator, no grouping.
QString TextoCantidad(vb::Currency valor);

class LoteyPosicionDatos {
 public:
  explicit LoteyPosicionDatos(grid::FlexGrid& grilla) : MSFlexGrid1(grilla) {}

  // Members: set by the opener before CargaDatos, read back once the form is hidden.
  QString Deposito, IUNIDAD;
  bool MostrarForm = false;
  bool EsConsultaDePosicionLote = false;
  bool EsPosicion = false, EsLote = false, EsPosicionYLote = false;
  double Cantidad1 = 0;
  QString Articulo, ArticuloDescripcion;
  QString PosicionesAnteriores, LotesAnteriores;
  QString Posiciones, Lotes;
  bool pAceptado = false;

  grid::FlexGrid& MSFlexGrid1;

  QString Caption(const QString& disenio = QStringLiteral("Posiciones")) const;
  // Mode, grid, balances with the restore or the proposal, current cell, widths.
  void CargaDatos(const vgrid::MedidaTexto& medida);
  void InicializaGrid();
  void VerificaAnteriores();
  // Proposes the asked quantity over the rows from "0"; true when it was all placed, else
  // (after saying how much is left) false.
  bool ProponeCantidades();
  vb::Currency SumaFilas(long MenosCual = -1) const;
  bool ValidaCantidadCantidadPedida() const;
  // The check of a quantity typed on the row; false (after its message) when refused.
  bool CampoValida(long fila, const QString& texto) const;
  // Accept: true when the lists were built and the form may hide.
  bool CmdAceptar_Click();
  // The toolbar on the current cell: fill the rows below, blank them, propose afresh.
  void LlenaHaciaAbajo();
  void BlanqueaHaciaAbajo();
  void ProponerAutomaticamente();
  bool HayFilaDeposito() const { return filaDeposito_ > 0; }

 private:
  bool ConLotes() const { return EsPosicionYLote || (EsLote && !EsPosicion); }
  void CargaSaldos(bool conLote);
  void AgregaDeposito();
  void Restaura();
  QString Lista(long columna) const;
  void AjustaAnchoColumnas(const vgrid::MedidaTexto& medida);

  long filaDeposito_ = 0;
  bool conLote_ = false;
};

}  // namespace vextras
