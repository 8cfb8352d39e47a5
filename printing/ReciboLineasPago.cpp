/*
 * Turns ledger rows into the payment side of the print rows. lineaPago moves along the ledger list
 * and offers each row first to the retentions and the discount, which only add to a total, and
 * then to cash, cheque, card and DC, which fill columns and add to mediosPago. The first case that
 * accepts ends the search. contrapartida_ is worked out for each row before the cases are tried,
 * since they read it to turn down the receipt's own account.
 */
#include "printing/ReciboImpresion.h"

#include "accounting/CuentasMediosPago.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "session/ModConfiguracion.h"

namespace impresion {

namespace {

// Two decimals, at least one digit before them and no grouping of thousands.
const QString kPatron = QStringLiteral("########0.00");

QString TextoImporte(vb::Currency importe) { return vb::Format(importe.toVariant(), kPatron); }

// A payment line's amount: Null cannot be printed.
vb::Currency ImporteDe(const ReciboImpresion::Registro& a) {
  const QVariant v = a.value(QStringLiteral("IMPORTE"));
  if (v.isNull()) throw vb::RuntimeError(94, QStringLiteral("Uso no válido de Null"));
  return MonedaDe(v);
}

bool Propio(const ReciboImpresion::Registro& a) {
  // A Null mark counts as not own.
  const QVariant v = a.value(QStringLiteral("CHPROPIO"));
  return !v.isNull() && vb::CBool(v);
}

}  // namespace

// The first ledger row from the current one on that some case takes fills the row's payment
// columns; the rows passed over print nothing.
void ReciboImpresion::lineaPago(FilaImpresion& fila) {
  // On return the position still points at the row that was taken; only rows passed over are
  // stepped past here.
  while (!asientos_.fin()) {
    const Registro& asiento = asientos_.actual();
    const QString cuenta = TextoDe(asiento, "CUENTA");
    // True when the current application and this ledger row are both on the receipt's account.
    // Such a row is the other side of the entry, not a means of payment.
    contrapartida_ = !cuenta_.isEmpty() && !aplicados_.fin() &&
                     IgualTexto(TextoDe(aplicados_.actual(), "CUENTA"), cuenta_) &&
                     IgualTexto(cuenta, cuenta_);
    if (!contrapartida_) {
      QString descripcion;
      // Second chance for the same mark: a cash account that is the receipt's own account, even
      // when no application is current.
      contrapartida_ =
          EsCuentaEfectivo(QString(), descripcion, cuenta) && IgualTexto(cuenta_, cuenta);
    }
    // A receipt made out to the discount account itself must not count that account's rows as
    // discounts. The emptied value lasts for the rest of the run.
    if (!contrapartida_ && IgualTexto(cuenta_, cuentaDescuento_)) cuentaDescuento_.clear();
    // The first detail that is not blank becomes the receipt's concept, even if its row prints
    // nothing.
    if (concepto_.trimmed().isEmpty()) concepto_ = TextoDe(asiento, "DETALLE").trimmed();

    // A retention or discount ends the search without setting a column: its amount shows up in the
    // totals alone.
    if (retencionODescuento(cuenta, MonedaDe(asiento.value(QStringLiteral("IMPORTE"))))) return;
    if (lineaEfectivo(fila, asiento, cuenta) || lineaCheque(fila, asiento, cuenta) ||
        lineaTarjeta(fila, asiento, cuenta) || lineaDC(fila, asiento, cuenta))
      return;
    ++asientos_.pos;
  }
}

// Gives the code back when the account exists with that means of payment, and an empty text
// otherwise. An empty code is answered without a query.
QString ReciboImpresion::cuentaRetencion(const QString& codigo, const char* medio) {
  if (codigo.isEmpty()) return {};
  return lee(QStringLiteral("select * from ma_cuentas where codigo = ? and MedioDePago = ?"),
             {codigo, QLatin1String(medio)})
                 .isEmpty()
             ? QString()
             : codigo;
}

bool ReciboImpresion::retencionODescuento(const QString& cuenta, vb::Currency importe) {
  auto es = [&](const char* medio) {
    const QString r = cuentaRetencion(cuenta, medio);
    return !r.isEmpty() && IgualTexto(r, cuenta);
  };
  // Stays null until a case claims the account, and null at the end means that the row is not
  // taken. The tests run in order, so an amount goes into one total only.
  vb::Currency* total = nullptr;
  if (es("RO"))
    total = IgualTexto(Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta), QStringLiteral("SU"))
                ? &t_.retSuss
                : &t_.retOtras;
  else if (es("RI"))
    total = &t_.retIva;
  else if (es("RB"))
    total = &t_.retIBrutos;
  else if (es("RG"))
    total = &t_.retGanancias;
  else if (!cuentaDescuento_.isEmpty() && IgualTexto(cuenta, cuentaDescuento_))
    total = &t_.descuentos;  // an emptied discount account takes no row
  if (!total) return false;
  *total += importe;
  return true;
}

bool ReciboImpresion::lineaEfectivo(FilaImpresion& fila, const Registro& asiento,
                                    const QString& cuenta) {
  if (contrapartida_) return false;
  QString descripcion;
  if (!EsCuentaEfectivo(QString(), descripcion, cuenta)) return false;
  lineaComoEfectivo(fila, asiento, descripcion);
  return true;
}

bool ReciboImpresion::lineaDC(FilaImpresion& fila, const Registro& asiento, const QString& cuenta) {
  QString codigo = cuenta, descripcion;
  if (!EsCuentaDC(QString(), codigo, QString(), descripcion) || contrapartida_) return false;
  lineaComoEfectivo(fila, asiento, descripcion);
  return true;
}

// Cash and DC lines. The sign follows the side and the kind of voucher alone: money that comes
// back (a debit of a payment, a credit of a collection) is printed and summed negative,
// whichever list drives the print.
void ReciboImpresion::lineaComoEfectivo(FilaImpresion& fila, const Registro& asiento,
                                        const QString& descripcion) {
  fija(fila, QStringLiteral("COLUMNA4"), descripcion);
  const vb::Currency importe = ImporteDe(asiento);
  const QString lado = TextoDe(asiento, "DEBE-HABER");
  // A debit of 150 on a PG prints as -150 and lowers mediosPago by 150; a credit of 150 on a PG
  // stays positive.
  const bool niega = (IgualTexto(lado, QStringLiteral("D")) && EsUno(tc_, {"PGFP", "OPG", "PG"})) ||
                     (IgualTexto(lado, QStringLiteral("H")) && EsUno(tc_, {"CB", "CBFP"}));
  const vb::Currency firmado = niega ? -importe : importe;
  fija(fila, QStringLiteral("COLUMNA8"), TextoImporte(firmado));
  t_.mediosPago += firmado;
  fija(fila, QStringLiteral("COLUMNA10"), TextoDe(asiento, "MONEDA"));
  fija(fila, QStringLiteral("COLUMNA12"), TextoDe(asiento, "COTIZACION"));
  // The amount in the line's own currency is worked out only when the ledger list leads; otherwise
  // COLUMNA13 is not set here.
  if (!guiaAsientos_) return;
  const QVariant moneda = asiento.value(QStringLiteral("MONEDA"));
  if (moneda.isNull()) throw vb::RuntimeError(94, QStringLiteral("Uso no válido de Null"));
  // A currency number above 1 is converted: 5000 at a rate of 1000 gives 5 in COLUMNA13. The
  // unsigned amount is divided, so the quantity stays positive even where COLUMNA8 is negative.
  if (MonedaDe(moneda) > vb::Currency(1)) {
    const double cotizacion = MonedaDe(asiento.value(QStringLiteral("COTIZACION"))).toDouble();
    // Raised by hand, because dividing doubles by zero in C++ would give infinity and no error.
    if (cotizacion == 0) throw vb::RuntimeError(11, QStringLiteral("División por cero"));
    const QString cantidad = vb::CStr(importe.toDouble() / cotizacion);
    fija(fila, QStringLiteral("COLUMNA13"), cantidad);
    fija(fila, QStringLiteral("COLUMNA6"),
         QStringLiteral("Cotiz: ") + TextoDe(asiento, "COTIZACION") + QStringLiteral(" Cant: ") +
             cantidad);
  } else {
    fija(fila, QStringLiteral("COLUMNA13"), TextoDe(asiento, "IMPORTE"));
  }
}

bool ReciboImpresion::lineaCheque(FilaImpresion& fila, const Registro& asiento,
                                  const QString& cuenta) {
  QString descripcion, codigo = cuenta;
  const bool cheque = EsCuentaCheque(QString(), descripcion, cuenta);
  const bool db = EsCuentaDB(QString(), codigo, QString(), descripcion);
  // A cheque account is taken even when it is the counterpart; a DB account is not.
  if (!cheque && !(db && !contrapartida_)) return false;
  fija(fila, QStringLiteral("COLUMNA4"),
       descripcion + (Propio(asiento) ? QStringLiteral("(Propio)") : QString()));
  const QString numero = TextoDe(asiento, "NROCOMPROBANTEBANCARIO").toUpper();
  const QString librador = TextoDe(asiento, "TJ_OBSERVACIONES").trimmed();
  // The drawer's text follows the number in brackets only when the IncluirCuitLibrador setting is
  // on and the text is not blank.
  fija(fila, QStringLiteral("COLUMNA5"),
       cuitLibrador_ && !librador.isEmpty()
           ? numero + QStringLiteral(" (") +
                 gUtiles().QuitaCaracteres(librador, QStringLiteral("-"), QStringLiteral("/")) +
                 u')'
           : numero);
  const QList<Registro> banco =
      lee(QStringLiteral("SELECT TOP 1 DESCRIPCION FROM V_TA_BANCOS WHERE LTRIM(RTRIM(IDBANCO)) "
                         "= ?"),
          {TextoDe(asiento, "IDBANCO").trimmed()});
  // An unknown bank leaves the name empty, so code 11 would print as "11-".
  fija(fila, QStringLiteral("COLUMNA6"),
       TextoDe(asiento, "IDBANCO") + u'-' +
           (banco.isEmpty() ? QString() : TextoDe(banco.first(), "DESCRIPCION")));
  fija(fila, QStringLiteral("COLUMNA7"), TextoDe(asiento, "VENCIMIENTO"));
  // A Null amount raises here, before the total is touched. Cheques and cards are summed with the
  // sign they have in the ledger, without the reversal that cash lines get.
  const vb::Currency importe = ImporteDe(asiento);
  fija(fila, QStringLiteral("COLUMNA8"), TextoImporte(importe));
  t_.mediosPago += importe;
  fija(fila, QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
  return true;
}

// The card's own mark comes from the row, as a cheque's does: a customer's card is not ours.
bool ReciboImpresion::lineaTarjeta(FilaImpresion& fila, const Registro& asiento,
                                   const QString& cuenta) {
  QString descripcion;
  if (!EsCuentaTarjeta(QString(), descripcion, cuenta) || contrapartida_) return false;
  fija(fila, QStringLiteral("COLUMNA4"),
       descripcion + (Propio(asiento) ? QStringLiteral("(Propio)") : QString()));
  fija(fila, QStringLiteral("COLUMNA5"), TextoDe(asiento, "TJ_NROCUPON").toUpper());
  const QVariant socio = asiento.value(QStringLiteral("TJ_NROSOCIO"));
  // Without a member number the column is Null, not a bare "Socio: " label.
  fija(fila, QStringLiteral("COLUMNA6"),
       socio.isNull() ? QVariant()
                      : QVariant(QStringLiteral("Socio: ") + TextoDe(asiento, "TJ_NROSOCIO")));
  fija(fila, QStringLiteral("COLUMNA7"),
       QStringLiteral(" Nº Cuotas ") + TextoDe(asiento, "TJ_CUOTAS"));
  const vb::Currency importe = ImporteDe(asiento);
  fija(fila, QStringLiteral("COLUMNA8"), TextoImporte(importe));
  t_.mediosPago += importe;
  fija(fila, QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
  return true;
}

}  // namespace impresion
