#pragma once
// The stock information bar under the line grid: four boxed labels lblStockInfo(0..3),
// green on black (presentation, brand, stock, message).

#include "voucher/grid/InfoStock.h"

#include <QWidget>

namespace forms {
class Label;
}

namespace vgrid {

class BarraInfoStock : public QWidget {
  Q_OBJECT

 public:
  explicit BarraInfoStock(QWidget* parent = nullptr);
  void Muestra(const InfoStock& info);
  forms::Label* lblStockInfo(int index) const { return labels_[index]; }

 private:
  forms::Label* labels_[4];
};

}  // namespace vgrid
