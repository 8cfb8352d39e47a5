/*
 * Prints the body of a receipt as rows with two sides: the vouchers it was applied to and the
 * entries that paid it. The main loop walks both lists in parallel, one of them being the guide
 * that decides how many rows there are, and fills, totals and stores one row per turn. For the
 * applied side it looks up each voucher's date, total and remaining balance. Printed texts are
 * rounded, so exact amounts are carried separately for the totals in t_.
 */
#include "printing/ReciboImpresion.h"

#include "data/Dll_Utiles.h"
#include "ui/common/Formatos.h"

namespace impresion {

namespace {

// The left-hand amounts: the session's decimals, no thousands separator.
QString TextoMoneda(const QVariant& valor) {
  return FmtMoneda(gUtiles().ObtieneValorCampo(valor), -1, false, 0);
}

}  // namespace

// Ends when the guide list does or when abandona_ is set. If the other list runs out first, its
// side of the remaining rows stays blank.
void ReciboImpresion::bucleImpresion() {
  Lista& guia = guiaAsientos_ ? asientos_ : aplicados_;
  Lista& sigue = guiaAsientos_ ? aplicados_ : asientos_;
  while (!guia.fin() && !abandona_) {
    FilaImpresion fila = claveFila();
    Totales exactos;
    if (!aplicados_.fin())
      paso(QStringLiteral("FilaAplicada"), [&] {
        // Works on copies and hands them over only at the end, so a failure halfway leaves the row
        // with its key alone and adds nothing to the totals.
        FilaImpresion f = fila;
        Totales e;
        ladoAplicado(f, e);
        fila = f;
        exactos = e;
      });
    // The amounts themselves, not their rounded texts, make the totals.
    t_.comprobante += exactos.comprobante;
    t_.aplicado += exactos.aplicado;
    t_.saldo += exactos.saldo;
    // The payment side changes shared state as well as the row, so a copy of the row is not enough
    // here and the members are restored by hand before the error goes on.
    if (!asientos_.fin())
      paso(QStringLiteral("LineaPago"), [&] {
        // A failed case leaves the run as it was before the step.
        const Totales totales = t_;
        const qsizetype posicion = asientos_.pos;
        const QString concepto = concepto_, descuento = cuentaDescuento_;
        FilaImpresion f = fila;
        try {
          lineaPago(f);
        } catch (...) {
          t_ = totales;
          asientos_.pos = posicion;
          concepto_ = concepto;
          cuentaDescuento_ = descuento;
          throw;
        }
        fila = f;
      });
    paso(QStringLiteral("GrabaFila"), [&] { grabaFila(fila); });
    // The end is tested again because the payment step can itself have moved asientos_, which may
    // be the guide.
    if (!guia.fin()) ++guia.pos;
    // The other list advances only if the guide still has a row to print beside it.
    if (!guia.fin() && !sigue.fin()) ++sigue.pos;
  }
}

// Fills the left-hand columns from the current application: date, voucher, total, applied amount
// and balance. exactos receives the same amounts unrounded for bucleImpresion to add.
void ReciboImpresion::ladoAplicado(FilaImpresion& fila, Totales& exactos) {
  const Registro& ap = aplicados_.actual();
  const QString t = gUtiles().FormateaCodigo(TextoDe(ap, "TCO_ORIGEN"), 4);
  const QString n =
      TextoDe(ap, "SUCURSAL_ORIGEN") + TextoDe(ap, "NUMERO_ORIGEN") + TextoDe(ap, "LETRA_ORIGEN");
  // A null in any of the four parts leaves the whole voucher text null instead of printing half a
  // number.
  bool conNulo = false;
  for (const char* c : {"TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN"})
    conNulo = conNulo || ap.value(QLatin1String(c)).isNull();
  fija(fila, QStringLiteral("COLUMNA2"),
       conNulo ? QVariant() : QVariant(TextoDe(ap, "TCO_ORIGEN") + u'-' + n));

  const Registro r = fechaYTotal(ap, t, n);
  fija(fila, QStringLiteral("COLUMNA1"), TextoDe(r, "FECHA"));
  fija(fila, QStringLiteral("COLUMNA9"), TextoMoneda(r.value(QStringLiteral("IMPORTE"))));
  exactos.comprobante = MonedaDe(r.value(QStringLiteral("IMPORTE")));

  QString sql = QStringLiteral(
      "SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ? AND SUCURSAL_ORIGEN = ? AND "
      "NUMERO_ORIGEN = ? AND LETRA_ORIGEN = ? ");
  QVariantList valores{t, ap.value(QStringLiteral("SUCURSAL_ORIGEN")),
                       ap.value(QStringLiteral("NUMERO_ORIGEN")),
                       ap.value(QStringLiteral("LETRA_ORIGEN"))};
  // With an account set, only the balance held under that account is taken.
  if (hayCuenta()) {
    sql += QStringLiteral(" AND CUENTA = ? ");
    valores << cuenta_.trimmed();
  }
  const QList<Registro> saldo = lee(sql, valores);
  // A voucher without a balance row prints "0" and leaves the exact balance at its starting value.
  fija(fila, QStringLiteral("COLUMNA11"),
       saldo.isEmpty() ? QStringLiteral("0")
                       : TextoMoneda(saldo.first().value(QStringLiteral("SALDO"))));
  if (!saldo.isEmpty()) exactos.saldo = MonedaDe(saldo.first().value(QStringLiteral("SALDO")));

  fija(fila, QStringLiteral("COLUMNA3"), TextoMoneda(ap.value(QStringLiteral("IMPORTE"))));
  exactos.aplicado = MonedaDe(ap.value(QStringLiteral("IMPORTE")));
}

// The applied voucher's date (FECHA) and total (IMPORTE): its purchase or sales header, else
// its ledger entry. Found nowhere: an empty date and a total of 0.
ReciboImpresion::Registro ReciboImpresion::fechaYTotal(const Registro& ap, const QString& t,
                                                       const QString& n) {
  // filtro and conCuenta go together: the first adds a placeholder and the second its value, both
  // under the same condition. A query that used only one of them would have mismatched parameters.
  const QString filtro = hayCuenta() ? QStringLiteral(" AND CUENTA = ? ") : QString();
  auto conCuenta = [&](QVariantList v) {
    if (hayCuenta()) v << cuenta_.trimmed();
    return v;
  };
  const QList<Registro> sistema =
      lee(QStringLiteral("SELECT TOP 1 SISTEMA FROM V_TA_CPTE WHERE LTRIM(RTRIM(Codigo)) = ?"),
          {TextoDe(ap, "TCO_ORIGEN").trimmed()});
  // Only a type whose system is COMPRAS is looked up among purchases; a type that is not in the
  // table counts as sales.
  const bool compras =
      !sistema.isEmpty() && IgualTexto(TextoDe(sistema.first(), "SISTEMA").trimmed(), "COMPRAS");
  QList<Registro> r =
      lee(QStringLiteral("SELECT FECHA,IMPORTE FROM ") +
              (compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE")) +
              QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? ") + filtro,
          conCuenta({t, n}));
  if (!r.isEmpty()) return r.first();
  // When the applications lead, the entry is matched on the joined branch, number and letter, and
  // its own IMPORTE is the total.
  if (!guiaAsientos_) {
    r = lee(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL + "
                           "NUMERO + LETRA = ? ") +
                filtro,
            conCuenta({t, n}));
    return r.isEmpty() ? Registro() : r.first();
  }
  // When the entries lead, the parts are matched separately and the total is CABIMPORTE. The date
  // is FECHASUBDIARIO, or FECHA if that is null.
  r = lee(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ? "
                         "AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? ") +
              filtro,
          conCuenta({t, ap.value(QStringLiteral("SUCURSAL_ORIGEN")),
                     ap.value(QStringLiteral("NUMERO_ORIGEN")),
                     ap.value(QStringLiteral("LETRA_ORIGEN"))}));
  if (r.isEmpty()) return {};
  const Registro& a = r.first();
  // The values are stored again under FECHA and IMPORTE, the names ladoAplicado reads whichever
  // table they came from.
  Registro d;
  d.insert(QStringLiteral("FECHA"), a.value(QStringLiteral("FECHASUBDIARIO")).isNull()
                                        ? a.value(QStringLiteral("FECHA"))
                                        : a.value(QStringLiteral("FECHASUBDIARIO")));
  d.insert(QStringLiteral("IMPORTE"), a.value(QStringLiteral("CABIMPORTE")));
  return d;
}

}  // namespace impresion
