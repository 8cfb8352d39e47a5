/*
 * Prints the ledger entries of one voucher: it splits the voucher's identifier into its key
 * columns, queries the matching entries and calls the entry print once per row found. A query
 * failure is raised by the shared query helper before anything is printed.
 */
#include "accounting/ImprimirAsiento.h"
#include "platform/vb/Conversion.h"
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"

namespace impresion {

// Read through the user's security views (no administrator mark); an empty date does not
// hide the entries.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante,
                                const QString& Fecha, bool ConCentroDeCosto) {
  // The identifier is read by position, 4 + 8 + 1 characters: "000100001234A" gives branch 0001,
  // number 00001234 and letter A.
  const QString sucursal = IdComprobante.left(4), numero = IdComprobante.mid(4, 8),
                letra = IdComprobante.mid(12, 1);
  QString sql = QStringLiteral(
      "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
      "MV_ASIENTOS with(nolock) WHERE TC=? AND SUCURSAL=? AND NUMERO=? AND LETRA=?");
  QVariantList valores{TC, sucursal, numero, letra};
  if (!Fecha.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND FECHA=?");
    valores << vb::CDate(Fecha);
  }
  // An entry has several ledger lines; grouping folds them into one row, so it is printed once
  // rather than once per line.
  sql += QStringLiteral(
      " GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
  const ado::RecordsetPtr rs = AbreConsulta(sql, valores);
  for (; !rs->EOF(); rs->MoveNext())
    ImprimirAsiento(TC, sucursal, numero, letra, TextoCampo(rs, "MES_OPERATIVO"),
                    TextoCampo(rs, "NUMERO ASIENTO"), TextoCampo(rs, "PERIODO"), ConCentroDeCosto,
                    true, false);
}

}  // namespace impresion
