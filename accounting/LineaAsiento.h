#pragma once
// One line of a ledger entry (MV_ASIENTOS) with its values in the order the insert names
// them, and the statements that write it.

#include "platform/vb/Currency.h"

#include <QString>
#include <QVariant>

struct LineaAsiento {
  QString Cuenta;
  int Secuencia = 0;
  int Mes_Operativo = 0;
  qint32 NumeroAsiento = 0;
  QString Fecha;
  QString FechaSubDiario;
  QString Detalle;
  QString TC;
  QString SUCURSAL;
  QString NUMERO;
  QString LETRA;
  QString PERIODO;
  QString Tipo_Reg;
  QString DebeHaber;  // "D" or "H"
  QString FechaHora_Grabacion;
  QString USUARIO_LOGEADO;
  vb::Currency Importe;
  QString Moneda = QStringLiteral("   1");
  vb::Currency Cotizacion = 1;
  vb::Currency CABImporte;
  QString CABCuenta;
  QString CABNombre;
  QVariant Unegocio;  // Null writes NULL
  QVariant IdCajas;
  bool ConOrigen = false;  // cost-of-goods entries only
  QString TC_ORIGEN;
  QString CPTE_ORIGEN;

  // "INSERT INTO MV_ASIENTOS (...) VALUES (...)", built through gCamposSQL.
  QString SentenciaInsert() const;
  // The condition of the line of the same voucher, account and side, after " WHERE ".
  QString CondicionMismaCuenta() const;
  // Adds the amount to the line of the same voucher, account and side.
  QString SentenciaSuma() const;
};
