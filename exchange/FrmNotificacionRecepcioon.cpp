/*
 * Builds the small window that reports a reception in progress: a fixed title, two labels that
 * start empty and a bar. The constructor only lays it out; its public widgets are updated from
 * outside.
 */
#include "exchange/FrmNotificacionRecepcioon.h"

#include "ui/common/EstiloFormulario.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace exchange {

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent) : QDialog(parent) {
  // A fixed tool window: no minimise or maximise box, and a tool window stays off the task bar.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Recepcionando..."));
  setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
  LblTitulo = new QLabel(QStringLiteral("Recepcionando información de Puntos de Venta"));
  LblInfo = new QLabel;
  LblProgreso = new QLabel;
  pb = new QProgressBar;
  // Minimum and maximum both zero make Qt show a busy bar without a percentage, until someone sets
  // a real range.
  pb->setRange(0, 0);
  pb->setValue(0);
  LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
  LblInfo->setObjectName(QStringLiteral("LblInfo"));
  LblProgreso->setObjectName(QStringLiteral("LblProgreso"));
  pb->setObjectName(QStringLiteral("pb"));
  auto* v = new QVBoxLayout(this);
  // The casts give the list one element type; its order is the order on screen.
  for (QWidget* w : {static_cast<QWidget*>(LblTitulo), static_cast<QWidget*>(LblInfo),
                     static_cast<QWidget*>(LblProgreso), static_cast<QWidget*>(pb)})
    v->addWidget(w);
  v->setSizeConstraint(QLayout::SetFixedSize);
  AplicaEstiloFormulario(this);
}

}  // namespace exchange
