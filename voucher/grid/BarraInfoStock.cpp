/*
 * Shows four stock texts in a row of labels and can put off the painting during long runs. Muestra
 * takes ready values and MuestraFila takes the grid's current row; with no Retencion alive both
 * paint at once, otherwise the request is kept. A new request replaces the kept one, so at most
 * one of info_ and fila_ is set when Suelta paints.
 */
#include "voucher/grid/BarraInfoStock.h"

#include "platform/forms/StaticControls.h"
#include "ui/common/PaletaControles.h"

#include <QHBoxLayout>

#include <utility>

namespace vgrid {

BarraInfoStock::BarraInfoStock(QWidget* parent) : QWidget(parent) {
  static const char* const kTips[4] = {"Presentación", "Marca", "Saldo de Stock", "Mensaje"};
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(2);
  for (int i = 0; i < 4; ++i) {
    auto* l = new forms::Label(i == 2 ? QStringLiteral("0") : QStringLiteral("..."), this,
                               QStringLiteral("lblStockInfo"));
    l->setProperty("Index", i);
    l->setToolTip(QString::fromUtf8(kTips[i]));
    l->setFrameShape(QFrame::Box);
    if (i == 2) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(l, i == 3 ? 3 : 1);
    labels_[i] = l;
  }
  // Has to come after the loop, since it goes through all of labels_.
  ColoresPropios();
}

void PintaInfoStock(QWidget* etiqueta) { PintaEtiqueta(etiqueta, Qt::black, QColor(0, 255, 0)); }

void BarraInfoStock::ColoresPropios() {
  for (forms::Label* l : labels_) PintaInfoStock(l);
}

void BarraInfoStock::Muestra(const InfoStock& info) {
  if (retenciones_ == 0) return Pinta(info);
  info_ = info;
  fila_.reset();
}

void BarraInfoStock::MuestraFila(const grid::FlexGrid& g, bool usaStockUdKg) {
  if (retenciones_ == 0) return Pinta(MuestraInfoStock(g, usaStockUdKg));
  // The row is read now because the grid's current row may be another one when the hold ends; only
  // the working out waits.
  fila_ = LeeFilaInfoStock(g, usaStockUdKg);
  info_.reset();
}

void BarraInfoStock::Suelta() {
  // Holds nest: with two alive, the first release takes the count from 2 to 1 and paints nothing.
  if (--retenciones_ > 0) return;
  if (fila_) Pinta(MuestraInfoStock(*std::exchange(fila_, std::nullopt)));
  if (info_) Pinta(*std::exchange(info_, std::nullopt));
}

BarraInfoStock::Retencion::Retencion(BarraInfoStock* barra) : barra_(barra) {
  if (barra_) ++barra_->retenciones_;
}

BarraInfoStock::Retencion::~Retencion() {
  // The QPointer turns null if the bar is destroyed during the hold, and then there is nothing to
  // release.
  if (barra_) barra_->Suelta();
}

void BarraInfoStock::Pinta(const InfoStock& info) {
  labels_[0]->SetCaption(info.presentacion);
  labels_[1]->SetCaption(info.marca);
  labels_[2]->SetCaption(info.stock);
  labels_[3]->SetCaption(info.mensaje);
}

}  // namespace vgrid
