#pragma once
// The article query window's cart handed over to the voucher: each cart row becomes a
// line entered as if typed (article code, then quantity), every field validated.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/entry/VentanaValidacion.h"

#include <functional>
#include <memory>

// The cart is laid out like the line grid (code in column 0, quantity in column 8) and is
// cleared at the end. A refused article leaves no line; a refused quantity is not written.
// A line is never written over: with reader mode the next article still gets a row.
void ObtieneBorrador(stock::Grilla& grilla, ValidacionCampos& validacion, stock::Grilla& carrito,
                     bool modoLector);

// The article query window opened from a voucher to fill a cart (a later subsystem). The
// program installs it; without one the user is told that it is not available.
class ConsultaArticulosBorrador {
 public:
  virtual ~ConsultaArticulosBorrador() = default;
  // Opens it modeless as a stock voucher's (not purchases), with no price list and an empty
  // cart; when the user accepts it (F2) acepta runs with the cart, and it closes.
  virtual void AbreBorrador(const std::function<void(stock::Grilla& carrito)>& acepta);
};

void InstalaConsultaArticulosBorrador(std::unique_ptr<ConsultaArticulosBorrador> consulta);
// The one installed, or the one that tells the user it is not available.
ConsultaArticulosBorrador& ConsultaArticulosInstalada();

// CmdBorrador and the menu item MnuInsertarBorrador (Ctrl+B): opens the query window; its
// accepted cart becomes lines of the window's grid through validacion, with the window's
// reader mode as it is then. Both must outlive the query window.
void CmdBorrador_Click(VentanaValidacion& ventana, ValidacionCampos& validacion);
