/*
 * Takes a snapshot of the window's header boxes as plain values, so later steps work on the same
 * data even if the screen changes.
 */
#include "voucher/window/DatosComprobante.h"

#include "voucher/window/VentanaComprobante.h"

namespace vwin {

DatosComprobante LeeDatosComprobante(const VentanaComprobante& v) {
  auto campo = [&](const char* n) { return v.Campo(QString::fromLatin1(n)).trimmed(); };
  DatosComprobante d;
  d.TC = v.TipoAlmacenado();
  d.Sucursal = campo("SUCURSAL");
  d.Numero = campo("NUMERO");
  d.Letra = campo("LETRA");
  d.Clave = v.NumeroComprobante();
  d.IdDeposito = campo("IdDeposito");
  d.IdDepositoDestino = campo("IdDepositoDestino");
  d.IdMotivoStock = campo("IdMotivoStock");
  d.Fecha = campo("FECHA");
  const QString cuenta = v.Campo(QStringLiteral("CuentaProveedor"));
  d.Cuenta = cuenta.isEmpty() ? QStringLiteral("PorDefault") : cuenta;
  d.Observaciones = v.Campo(QStringLiteral("ControladoPor"));
  d.TcOrigen = campo("TC_Origen");
  // The origin key is joined from its three boxes: 0001, 00001234 and A give 000100001234A. A
  // blank TC_Origen leaves it empty whatever those boxes hold.
  if (!d.TcOrigen.isEmpty())
    d.CpteOrigen = campo("SUCURSAL_O") + campo("NUMERO_O") + campo("LETRA_O");
  return d;
}

}  // namespace vwin
