#include "voucher/grid/BarraInfoStock.h"

#include "platform/forms/StaticControls.h"

#include <QHBoxLayout>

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
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: black; color: #00ff00;"));
    if (i == 2) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(l, i == 3 ? 3 : 1);
    labels_[i] = l;
  }
}

void BarraInfoStock::Muestra(const InfoStock& info) {
  labels_[0]->SetCaption(info.presentacion);
  labels_[1]->SetCaption(info.marca);
  labels_[2]->SetCaption(info.stock);
  labels_[3]->SetCaption(info.mensaje);
}

}  // namespace vgrid
