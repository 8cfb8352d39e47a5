#pragma once
// The rows of the rubro tree on the embedded engine: the rubro and brand pairs that have
// articles, found by seeking from one pair to the next in the articles' index on both, where
// a DISTINCT reads every article. Each pair meets its descriptions in the category and brand
// tables. The rows are those of SqlArbolRubros(false), in its order.

#include "articles/query/ArbolesArticulos.h"

#include <optional>
#include <vector>

namespace consulta {

// Nothing when the catalogue holds more than maxPares pairs: past that many seeks one pass
// over the index costs less, and the caller reads the query instead.
std::optional<std::vector<FilaRubro>> FilasRubrosPorSaltos(int maxPares);

}  // namespace consulta
