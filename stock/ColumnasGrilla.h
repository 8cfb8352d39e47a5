/*
 * Names the zero-based positions that go to the grid as the column argument of TextMatrix. The
 * numbers must agree with the grid's real layout: one changed on one side only still compiles, but
 * the posting then reads or writes another cell.
 */
#pragma once
// Columns of the voucher line grid that the stock posting reads and writes.

namespace stock::col {

inline constexpr int Articulo = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Posicion = 4;
inline constexpr int Unidad = 5;
inline constexpr int Deposito = 6;
// A line with 0 here posts no production inputs, whatever CantidadUD holds.
inline constexpr int Cantidad = 8;
inline constexpr int Coeficiente = 10;
inline constexpr int UDEquiv = 11;
inline constexpr int CantEquiv = 12;
inline constexpr int Dto = 14;
inline constexpr int UdPrecio = 15;
inline constexpr int ImporteUd = 16;
inline constexpr int Importe = 17;
inline constexpr int EsExento = 19;
inline constexpr int PrecioSinIVA = 20;
inline constexpr int PideSerie = 22;
inline constexpr int PideLote = 23;
inline constexpr int NroLote = 24;
inline constexpr int NroSerie = 25;
inline constexpr int CantidadInsumo = 31;
inline constexpr int TipoCoeficiente = 33;
inline constexpr int IVA = 36;
inline constexpr int CpteOrigen = 37;
inline constexpr int IdCpteOrigen = 38;
inline constexpr int LoteOrigen = 39;
inline constexpr int LoteAduana = 40;
inline constexpr int Costo = 41;
inline constexpr int Impuestos = 43;
inline constexpr int IdUnidadBase = 44;
inline constexpr int IVARNI = 48;
inline constexpr int EsPerecedero = 49;
inline constexpr int PideTalle = 64;
inline constexpr int CantM3 = 65;
inline constexpr int Bultos = 66;
inline constexpr int CantKG = 67;
// When true, the bill's quantities are percentages and the line's own article gets an input row
// too; an empty cell counts as false.
inline constexpr int InsumosPorPorcentaje = 71;
inline constexpr int CantidadUD = 77;
// When set, the own input row takes its unit quantity from CantidadUD, ahead of the
// ConfirmaUDEquiv setting.
inline constexpr int EnUnidadBase = 79;
inline constexpr int IdInsert = 83;
inline constexpr int IdCompulsa = 84;
inline constexpr int Oferta = 88;
inline constexpr int MotivoStock = 89;
inline constexpr int ControladoPor = 90;
inline constexpr int EnComodato = 91;
inline constexpr int ImpuestoCombustible = 96;
inline constexpr int PideEquivalencia = 97;

}  // namespace stock::col
