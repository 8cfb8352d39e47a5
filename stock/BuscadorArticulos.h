#pragma once
// The article lookup of the line entry (codes, barcodes, scale labels, the business unit
// with its message), which lies above the stock posting. The program installs it; without
// one, codes are looked up as stored.

#include <QString>

#include <memory>

namespace stock {

class BuscadorArticulos {
 public:
  virtual ~BuscadorArticulos() = default;
  // True when codigo names an article the session may use; codigo then holds its code as
  // stored. Shows its own messages.
  virtual bool Existe(QString& codigo) = 0;
};

void InstalaBuscadorArticulos(std::unique_ptr<BuscadorArticulos> buscador);
BuscadorArticulos* BuscadorInstalado();

}  // namespace stock
