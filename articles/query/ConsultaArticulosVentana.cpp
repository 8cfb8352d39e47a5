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
  FrmConsArticulos* f = abierta();
  if (f) {
    // One window at a time: the one open is brought to the front.
    f->DevuelveBorrador = acepta;
    f->raise();
    f->activateWindow();
    return;
  }
  f = new FrmConsArticulos();
  abierta() = f;
  f->DesdeForm = true;
  f->EsCompras = false;
  f->EsStock = true;
  f->txtFields(7)->SetText(QString());
  f->DevuelveBorrador = acepta;
  f->Form_Load();
  f->showMaximized();
  f->InicializaGrids();
}

void InstalaConsultaArticulos() {
  InstalaConsultaArticulosBorrador(std::make_unique<ConsultaArticulosVentana>());
}

FrmConsArticulos* ConsultaArticulosAbierta() { return abierta(); }
