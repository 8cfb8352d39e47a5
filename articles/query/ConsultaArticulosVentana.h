#pragma once
// The article query window as the voucher opens it: modeless, for a stock voucher, with no
// price list and an empty cart; its F2 hands the cart back.

#include "voucher/entry/ObtieneBorrador.h"

class FrmConsArticulos;

class ConsultaArticulosVentana : public ConsultaArticulosBorrador {
 public:
  void AbreBorrador(const std::function<void(stock::Grilla& carrito)>& acepta) override;
};

// Installed by the program at start-up.
void InstalaConsultaArticulos();
// The window while it is open (tests look at it); nullptr otherwise.
FrmConsArticulos* ConsultaArticulosAbierta();
