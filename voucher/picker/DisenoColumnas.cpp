/*
 * Holds the titles, widths and sort orders of the picker's list and returns the set that fits a
 * layout key. The position of a column matters: the row filler writes its cells by index, so a
 * column moved here must be moved there too.
 */
#include "voucher/picker/DisenoColumnas.h"

#include "voucher/picker/ClaveComprobantes.h"

namespace vpick {

namespace {

// The sort order is derived from the title: "FH Envio" sorts as a date, "IMPORTE" as a number,
// "Inf. Recepción" as text. The comparison is exact, so a reworded title can silently turn its
// column into a text one.
ColumnaLista C(const char* titulo, int letras) {
  const QString t = QString::fromUtf8(titulo);
  Orden o = Orden::Texto;
  if (t == QLatin1String("FECHA") || t.startsWith(QLatin1String("FH ")))
    o = Orden::Fecha;
  else if (t == QLatin1String("IMPORTE") || t == QLatin1String("ID") ||
           t == QStringLiteral("Nº Int.") || t == QLatin1String("COMPLEMENTO"))
    o = Orden::Numero;
  return {t, letras, o};
}

}  // namespace

QVector<ColumnaLista> Columnas(const QString& k) {
  if (EsUno(k, {"RM-T"}))
    return {C("ID", 5), C("COMPROBANTE", 18), C("COMPLEMENTO", 6), C("FECHA", 20), C("CUENTA", 13)};
  if (EsUno(k, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"}))
    return {C("FECHA", 20),  C("COMPROBANTE", 18), C("ID", 5),
            C("NOMBRE", 21), C("Referencia", 15),  C("IMPORTE", 14)};
  if (EsUno(k, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC", "NCPE", "NDPR"}))
    return {C("FECHA", 13),  C("COMPROBANTE", 18), C("PROVEEDOR", 15),
            C("NOMBRE", 21), C("CONCEPTO", 21),    C("IMPORTE", 14)};
  if (EsUno(k, {"PR"}))
    return {C("FECHA", 13), C("COMPROBANTE", 18), C("NOMBRE", 21),
            C("ID", 5),     C("Referencia", 21),  C("IMPORTE", 14)};
  if (EsUno(k, {"T3"}))
    return {C("Nº Int.", 7), C("FECHA", 13),    C("COMPROBANTE", 18),
            C("ID", 4),      C("FH Envio", 10), C("FH Recep", 10)};
  if (EsUno(k, {"OC"}))
    return {C("FECHA", 13),   C("PROVEEDOR", 13),   C("COMPROBANTE", 20),
            C("IMPORTE", 13), C("COMENTARIOS", 15), C("Inf. Recepción", 15)};
  // Any key not named above, an empty one included, gets this layout.
  return {C("FECHA", 13),  C("COMPROBANTE", 18), C("CUENTA", 15),
          C("NOMBRE", 21), C("CONCEPTO", 21),    C("IMPORTE", 14)};
}

}  // namespace vpick
