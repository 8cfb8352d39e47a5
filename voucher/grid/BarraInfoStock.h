#pragma once
// The stock information bar under the line grid: four boxed labels lblStockInfo(0..3),
// green on black (presentation, brand, stock, message).

#include "voucher/grid/InfoStock.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace forms {
class Label;
}
namespace grid {
class FlexGrid;
}

namespace vgrid {

// A stock label's look, the bar's and the window's own: green on black.
void PintaInfoStock(QWidget* etiqueta);

class BarraInfoStock : public QWidget {
  Q_OBJECT

 public:
  explicit BarraInfoStock(QWidget* parent = nullptr);
  void Muestra(const InfoStock& info);
  // The grid's current row as it is now.
  void MuestraFila(const grid::FlexGrid& g, bool usaStockUdKg);
  forms::Label* lblStockInfo(int index) const { return labels_[index]; }
  // Green on black (PintaInfoStock); again after the form's style pass, which gives labels the
  // theme's text.
  void ColoresPropios();

  // While one lives (a long run with the grid's repaint held) the labels keep what they
  // show; at the end of the outermost the last thing asked for meanwhile is shown.
  class Retencion {
   public:
    explicit Retencion(BarraInfoStock* barra);
    ~Retencion();
    Retencion(const Retencion&) = delete;
    Retencion& operator=(const Retencion&) = delete;

   private:
    QPointer<BarraInfoStock> barra_;
  };

 private:
  void Pinta(const InfoStock& info);
  void Suelta();

  forms::Label* labels_[4];
  int retenciones_ = 0;
  std::optional<InfoStock> info_;
  std::optional<FilaInfoStock> fila_;  // read when asked, worked out when shown
};

}  // namespace vgrid
