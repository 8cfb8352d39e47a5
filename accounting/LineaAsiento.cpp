/*
 * Turns one ledger line into SQL text; running it is left to the caller. SentenciaInsert gathers
 * column and value pairs in the shared gCamposSQL list and lets ArmaValoresInsert complete the
 * statement, while SentenciaSuma builds an update aimed by CondicionMismaCuenta at a line already
 * stored.
 */
#include "accounting/LineaAsiento.h"

#include "accounting/Comun.h"
#include "data/ModSentenciasSQL.h"

using namespace contab;

QString LineaAsiento::SentenciaInsert() const {
  const QVariant importe = QVariant::fromValue(Importe);
  // The list is shared between statements: pairs left from an earlier one would otherwise enter
  // this insert.
  gCamposSQL.clear();
  auto agrega = [](const char* campo, const QString& valor) {
    gCamposSQL.append({QString::fromLatin1(campo), valor});
  };
  agrega("Cuenta", Texto(Cuenta));
  agrega("Secuencia", Texto(QString::number(Secuencia)));
  agrega("Mes_Operativo", Texto(QString::number(Mes_Operativo)));
  agrega("[Numero Asiento]", Texto(QString::number(NumeroAsiento)));
  agrega("Fecha", Texto(Fecha));
  agrega("FechaSubDiario", Texto(FechaSubDiario));
  agrega("Detalle", Texto(Detalle));
  agrega("TC", Texto(TC));
  agrega("SUCURSAL", Texto(SUCURSAL));
  agrega("NUMERO", Texto(NUMERO));
  agrega("LETRA", Texto(LETRA));
  agrega("PERIODO", Texto(PERIODO));
  agrega("Tipo_Reg", Texto(Tipo_Reg));
  agrega("[DEBE-HABER]", Texto(DebeHaber));
  agrega("FechaHora_Grabacion", Texto(FechaHora_Grabacion));
  agrega("USUARIO_LOGEADO", Texto(USUARIO_LOGEADO));
  agrega("Importe", Numero(importe));
  agrega("Moneda", Texto(Moneda));
  agrega("Cotizacion", Numero(QVariant::fromValue(Cotizacion)));
  agrega("CABImporte", Numero(QVariant::fromValue(CABImporte)));
  agrega("CABCuenta", Texto(CABCuenta));
  agrega("CABNombre", Texto(CABNombre));
  agrega("Unegocio", Texto(Unegocio));
  agrega("IdCajas", Texto(IdCajas));
  // Without ConOrigen the two origin columns are not named at all, so the database gives them
  // their defaults.
  if (ConOrigen) {
    agrega("TC_ORIGEN", Texto(TC_ORIGEN));
    agrega("CPTE_ORIGEN", Texto(CPTE_ORIGEN));
  }
  QString sentencia = QStringLiteral("INSERT INTO MV_ASIENTOS ");
  ArmaValoresInsert(sentencia, gCamposSQL, true);
  return sentencia;
}

QString LineaAsiento::CondicionMismaCuenta() const {
  return QStringLiteral("TC = ") + Texto(CodigoTC(TC)) + QStringLiteral(" AND SUCURSAL = ") +
         Texto(SUCURSAL) + QStringLiteral(" AND NUMERO = ") + Texto(NUMERO) +
         QStringLiteral(" AND LETRA = ") + Texto(LETRA) + QStringLiteral(" AND CUENTA = ") +
         Texto(Cuenta) + QStringLiteral(" AND [DEBE-HABER] = ") + Texto(DebeHaber);
}

// Changes IMPORTE alone, by adding in the database rather than writing a total read before. When
// no line matches, the update touches no row, so the line must have been inserted first.
QString LineaAsiento::SentenciaSuma() const {
  return QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ") +
         Numero(QVariant::fromValue(Importe)) + QStringLiteral(" WHERE ") + CondicionMismaCuenta();
}
