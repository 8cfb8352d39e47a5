// A retail delivery note made from an order note also prints the order's pending lines.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/Dll_Utiles.h"
#include "ui/common/Formatos.h"

namespace impresion {

// Looks up the order note that cpte, standing on a record, names as its origin, and adds an "IN"
// row for each of its supply lines whose article is still pending. A null origin, or an origin
// type other than NP, adds nothing.
void DatosImpresion::AgregaInsumosPedidoOrigen(ado::Recordset& cpte) {
  const Dll_Utiles& u = gUtiles();
  const QVariant origen = cpte(QStringLiteral("ComprobanteOrigen")).Value();
  if (origen.isNull()) return;
  if (!Es(u.ObtieneValorCampo(cpte(QStringLiteral("TcOrigen"))), "NP")) return;
  ado::RecordsetPtr rs = sql_.abre(
      QStringLiteral("AgregaInsumosPedidoOrigen"),
      QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE = ? "
                     "ORDER BY ID"),
      {origen.toString()});
  // Leaving before the title is added means that an order without lines prints no empty section.
  if (rs->State() != ado::adStateOpen || rs->EOF()) return;
  AgregaTituloSeccion(
      QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)"));
  const auto texto = [&](const char* campo) {
    return u.ObtieneValorCampo((*rs)(QString::fromLatin1(campo)));
  };
  // Amounts take the session's decimals and no thousands separator.
  const auto dinero = [&](const char* campo) { return FmtMoneda(texto(campo), -1, false, 0); };
  for (; !rs->EOF(); rs->MoveNext()) {
    // The query brings back a row only if the article is pending in this order, so a valid value
    // means pending. The match is by article and not by line: two lines of the same article are
    // both kept or both skipped.
    const bool pendiente =
        sql_.valor(QStringLiteral("AgregaInsumosPedidoOrigen"),
                   QStringLiteral("SELECT TOP 1 1 FROM VT_V_MV_Insumos_NPPendiente "
                                  "WHERE TC = 'NP' AND IDCOMPROBANTE = ? AND IDARTICULO = ?"),
                   {texto("IdComprobante"), texto("IdArticulo")})
            .isValid();
    if (!pendiente) continue;
    Columnas fila = clave(QStringLiteral("IN"));
    // The row starts from the voucher's key columns. Apostrophes are taken out of the description,
    // and vertical bars out of the lot and serial numbers, before they are stored. Columna4 is a
    // fixed "0"; the quantity travels as a number in CANTIDAD_ORIGEN.
    fila << qMakePair(QStringLiteral("Columna1"), QVariant(texto("IdArticulo").trimmed()))
         << qMakePair(QStringLiteral("Columna2"),
                      QVariant(texto("Descripcion").trimmed().remove(QLatin1Char('\''))))
         << qMakePair(QStringLiteral("Columna3"), QVariant(texto("IdUnidad")))
         << qMakePair(QStringLiteral("Columna4"), QVariant(QStringLiteral("0")))
         << qMakePair(QStringLiteral("Columna5"), QVariant(dinero("Importe")))
         << qMakePair(QStringLiteral("Columna6"), QVariant(dinero("Total")))
         << qMakePair(QStringLiteral("Columna7"), QVariant(dinero("Importe_S_IVA")))
         << qMakePair(QStringLiteral("Columna8"),
                      QVariant(u.DepuraTexto(texto("Nro_Lote").remove(QLatin1Char('|'))).trimmed()))
         << qMakePair(QStringLiteral("Columna9"),
                      QVariant(u.DepuraTexto(texto("Nro_Serie").remove(QLatin1Char('|')))))
         << qMakePair(QStringLiteral("Columna10"), QVariant(texto("PorcDto")))
         << qMakePair(QStringLiteral("Columna11"), QVariant(texto("Impuestos")))
         << qMakePair(QStringLiteral("Columna12"),
                      QVariant(u.ConvierteMoneda(texto("ControladoPor")).toString()))
         << qMakePair(QStringLiteral("Columna13"), QVariant(texto("CantidadUd")))
         << qMakePair(QStringLiteral("Columna14"), QVariant(texto("IdUnidadBase")))
         << qMakePair(QStringLiteral("Columna15"), QVariant(texto("Equiv_UDBase")))
         << qMakePair(QStringLiteral("CANTIDAD_ORIGEN"),
                      QVariant(u.ConvierteMoneda(texto("Cantidad")).toDouble()));
    agrega(QStringLiteral("AgregaInsumosPedidoOrigen"), fila);
  }
}

}  // namespace impresion
