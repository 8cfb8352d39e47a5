/*
 * Holds the one article lookup of the process; installing another destroys the previous one, so
 * keep no earlier pointer across an install.
 */
#include "stock/BuscadorArticulos.h"

namespace stock {
namespace {

std::unique_ptr<BuscadorArticulos>& instalado() {
  static std::unique_ptr<BuscadorArticulos> b;
  return b;
}

}  // namespace

void InstalaBuscadorArticulos(std::unique_ptr<BuscadorArticulos> buscador) {
  instalado() = std::move(buscador);
}

BuscadorArticulos* BuscadorInstalado() { return instalado().get(); }

}  // namespace stock
