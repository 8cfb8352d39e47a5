#include "articles/query/ConsultaArticulosVentana.h"

#include "articles/query/FrmConsArticulos.h"
#include "platform/forms/TextBox.h"

#include <QPointer>

namespace {

QPointer<FrmConsArticulos>& abierta() {
  static QPointer<FrmConsArticulos> v;
  return v;
}

}  // namespace

void ConsultaArticulosVentana::AbreBorrador(const std::function<void(stock::Grilla&)>& acepta) {
  // One window at a time: the one open is used again, brought to the front. Every use of the
  // command starts a new cart, with the article master's prices.
  FrmConsArticulos* f = abierta();
  const bool nueva = !f;
  if (nueva) abierta() = f = new FrmConsArticulos();
  f->DesdeForm = true;
  f->EsCompras = false;
  f->EsStock = true;
  f->DevuelveBorrador = acepta;
  if (nueva) f->Form_Load();
  f->txtFields(7)->SetText(QString());
  if (nueva) {
    f->showMaximized();
  } else {
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    f->show();
    f->raise();
    f->activateWindow();
  }
  f->InicializaGrids();
}

void InstalaConsultaArticulos() {
  InstalaConsultaArticulosBorrador(std::make_unique<ConsultaArticulosVentana>());
}

FrmConsArticulos* ConsultaArticulosAbierta() { return abierta(); }
