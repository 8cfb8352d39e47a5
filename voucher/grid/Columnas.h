#pragma once
// Columns of the voucher line grid used by the layout, the editing and the stock bar,
// beside those the stock posting names (stock/ColumnasGrilla.h).

#include "stock/ColumnasGrilla.h"

namespace vgrid::col {

using namespace stock::col;

inline constexpr int Columnas = 120;
inline constexpr int Entregado = 9;
inline constexpr int ImporteLista = 7;
inline constexpr int DtoRenglon = 13;
inline constexpr int Total = 18;
inline constexpr int TotalFinal = 21;
inline constexpr int StockDisponible = 34;
inline constexpr int StockMinimo = 35;
inline constexpr int BultosDeposito = 61;
inline constexpr int Marca = 62;
inline constexpr int Presentacion = 63;
inline constexpr int PuntoPedido = 74;
inline constexpr int PuntoMaximo = 75;
inline constexpr int CodigoArtProveedor = 100;

}  // namespace vgrid::col
