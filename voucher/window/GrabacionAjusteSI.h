#pragma once
// The counted-stock voucher (SI): each line holds the quantity counted in the header's
// warehouse, and what is posted is the difference to the stock there. The difference is
// worked out on a copy of the lines, so that a save that is refused or left keeps the counts
// on screen and a second save never posts a difference of a difference.

#include <QString>

#include <functional>
#include <memory>

namespace grid {
class FlexGrid;
}

namespace vwin {

struct DatosComprobante;

// Whether the voucher type (in its stored form) is the counted-stock one.
bool EsAjusteSI(const QString& tc);

// The lines to post: a copy of grilla in which every line is in the article's stock unit,
// column 4 keeps the count, and columns 8 and 77 hold the count less the present stock.
// For a change, the stock is first lessened by what the stored voucher posted for the
// article in that warehouse (the rows the save replaces). aviso shows the progress.
std::unique_ptr<grid::FlexGrid> PreparaAjusteSI(const grid::FlexGrid& grilla,
                                                const DatosComprobante& d, bool esModificacion,
                                                const std::function<void(const QString&)>& aviso);

}  // namespace vwin
