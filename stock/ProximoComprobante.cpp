/*
 * Finds a voucher key in two steps: the numbering service proposes a number, and if ZX_ALMACEN
 * already holds that key, the highest number stored for the same type, branch and letter is raised
 * by one. The length test at the end covers both ways.
 */
#include "stock/ProximoComprobante.h"

#include "platform/vb/Conversion.h"
#include "stock/LiteralStock.h"
#include "stock/ServiciosComprobante.h"

using namespace stock;

QString ObtieneProximoIdComprobante(const QString& TC, const QString& Sucursal,
                                    const QString& Letra) {
  QString numero;
  ConReintento(QStringLiteral("AsignarNumeroComprobante"), [&] {
    numero = Servicios().Obtener_Nro_Comprobante(TC, Sucursal, Letra);
    ado::RecordsetPtr rs = Consulta(
        QStringLiteral("SELECT TC,IDCOMPROBANTE From ZX_ALMACEN  with(nolock) WHERE TC = ") +
        Texto(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(Sucursal + numero + Letra));
    if (rs->EOF()) return;
    const QString ultimo = PrimerValor(
        QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From ZX_ALMACEN  with(nolock) WHERE "
                       "TC = ") +
        Texto(TC) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 1, 4)= ") + Texto(Sucursal) +
        QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 13, 1)= ") + Texto(Letra));
    // MAX compares text, which agrees with numeric order because the numbers are padded to 8
    // digits. A highest key of 000100001234A gives 1234, then 1235, stored as 00001235.
    const qint64 siguiente = qint64(vb::Val(ultimo.mid(4, 8))) + 1;
    // A ninth digit would push the letter out of position 13, where the query above looks for it.
    if (siguiente > 99999999)
      throw vb::RuntimeError(vb::vbErrOverflow,
                             QStringLiteral("Se agotó la numeración del comprobante ") + TC +
                                 QStringLiteral(" para la sucursal ") + Sucursal +
                                 QStringLiteral(" y la letra ") + Letra + QStringLiteral("."),
                             QStringLiteral("AsignarNumeroComprobante"));
    numero = QString::number(siguiente).rightJustified(8, QLatin1Char('0'));
  });
  if (numero.size() != 8)
    throw ErrorInformado(vb::vbErrOverflow,
                         QStringLiteral("Número de comprobante no válido: ") + numero);
  return Sucursal + numero + Letra;
}
