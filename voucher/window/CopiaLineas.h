#pragma once
// The lines of a transfer as the receipt they become in the destination company.

#include <memory>

namespace grid {
class FlexGrid;
}

namespace vwin {

// A copy of the transfer's lines with one line per lot or serial that a line issued, each
// with its own quantity, in the form a receipt is read: its serial in the serial list, its
// lot alone in the lot list. Issued lists read as a receipt would lose the serial numbers and
// store every lot's quantity as its serial. Lines without lists, and sizes, stay as they are.
std::unique_ptr<grid::FlexGrid> LineasDeEntrada(const grid::FlexGrid& g);

}  // namespace vwin
