#pragma once
// The voucher line grid as the stock posting sees it: the flexible grid's headless model,
// read and written by row and column number.

#include "platform/grid/FlexGrid.h"

namespace stock {

using Grilla = grid::FlexGrid;

}  // namespace stock
