#pragma once
// The logic of the lots-and-series dialog on its grid: the incoming mode (one row per
// unit, fill-down, the "serial * quantity" rule) and the outgoing mode (the lots and
// serials in stock in lot-number order, less what other lines take, the proposal, the
// quantity checks). The form shows it; a silent accept needs no window.

#include "platform/vb/Currency.h"
#include "voucher/grid/MedidaTexto.h"

#include <QString>

namespace grid {
class FlexGrid;
}

namespace vgrid {

class LotesSeriesDatos {
 public:
  explicit LotesSeriesDatos(grid::FlexGrid& grilla) : MSFlexGrid1(grilla) {}

  // Members: set by the prompt before CargaDatos, read back once the dialog is hidden.
  QString Articulo;
  QString ArticuloDescripcion;
  double Cantidad = 0;
  bool EsSerie = false;
  bool EsLote = false;
  bool EsTalle = false;
  bool EsSerieYLote = false;
  bool EsConsultaDeSerieLote = false;
  bool MostrarForm = true;
  // Outgoing: fractional quantities may be drawn (weights); serials never.
  bool PermiteDecimales = false;
  QString Deposito;
  QString SeriesAnteriores, LotesAnteriores;
  QString Series, Lotes;
  QString SeriesExistentes, LotesExistentes;
  // True once Accept built the lists.
  bool pAceptado = false;
  // The setting ART_FormatoSerieAsterisco, read when the form loads.
  bool SerieConCantidad = false;

  grid::FlexGrid& MSFlexGrid1;

  QString Caption(const QString& disenio = QStringLiteral("Numeros de Serie")) const;
  // Fills the grid from the members; widths measured with medida.
  void CargaDatos(const MedidaTexto& medida);
  // The editable column of the mode: incoming 1, outgoing 3.
  long ColumnaEditable() const { return EsConsultaDeSerieLote ? 3 : 1; }
  // Whether the editor opens on the column.
  bool Editable(long col) const { return !(EsConsultaDeSerieLote && col == 2); }
  // The check of a value typed into the cell; false (after its message) when refused.
  bool CampoValida(long fila, long col, const QString& texto);
  // Accept: true when the lists were built and the dialog may hide.
  bool CmdAceptar_Click();
  void CompletaTodoIgual();
  // The toolbar: copy the cell down to the last row, or blank the cells below it.
  void LlenaHaciaAbajo(long fila, long col);
  void BlanqueaHaciaAbajo(long fila, long col);
  double SumaFilas(long MenosCual = -1) const;
  bool ValidaCantidadCantidadPedida() const;
  void DistribuyeCantidad();

  // The pair text of a row (lot, character 255, serial) and its lot key (lot, 255).
  QString TextoPar(long fila) const;
  QString ClaveLote(long fila) const;

 private:
  void GrillaEntrada(const MedidaTexto& medida);
  void AnterioresEntrada();
  bool AceptaEntrada();
  // False, after its message, when the typed serial or lot holds a separator of the lists.
  bool SinSeparadores(long fila, const QString& texto) const;
  bool SeriesValidas();
  void GrillaSalida(const MedidaTexto& medida);
  bool FilasDeStock();
  void ElegidosSinStock();
  void RestauraElegidos(bool huboStock);
  void DescuentaOtrasLineas();
  bool AceptaSalida();
  long FilaDePar(const QString& item) const;
  vb::Currency Valor(long fila, long col) const;
  void AjustaAnchoColumnas(const MedidaTexto& medida);
};

}  // namespace vgrid
