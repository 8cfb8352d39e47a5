/*
 * Completes the totals of a receipt run and turns them into the formula strings of its report.
 * importesEncabezado has to come before formulas, which changes nothing and only reads the totals,
 * the type and the concept left by the earlier steps. The list has a fixed order, with the advance
 * or total line last.
 */
#include "printing/ReciboImpresion.h"

#include "data/Dll_Utiles.h"
#include "printing/ImprimirComprobante.h"
#include "ui/common/Formatos.h"
#include "ui/common/ImporteEnLetras.h"

namespace impresion {

namespace {

QString Importe(vb::Currency c) { return FmtMoneda(c.toString(), 2, true, 0); }

// The first letter of every word in capitals, the rest in small letters.
QString PalabrasCapitales(const QString& texto) {
  // Lowering first makes the input's case irrelevant: "DOS mil" gives "Dos Mil". Only white space
  // opens a word, so in "(dos" the bracket uses up the start and the d stays small.
  QString r = texto.toLower();
  bool inicio = true;
  for (QChar& c : r) {
    if (inicio && c.isLetter()) c = c.toUpper();
    inicio = c.isSpace();
  }
  return r;
}

}  // namespace

// Without ledger rows the retentions and the discount are the voucher header's; the header's
// SUSS also stands in whenever the ledger gave none.
void ReciboImpresion::importesEncabezado() {
  const QString sql = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ? AND IDCOMPROBANTE = ?");
  if (asientos_.filas.isEmpty())
    paso(QStringLiteral("ImportesEncabezado"), [&] {
      const QList<Registro> r = lee(sql, {tcCodigo(), identificador()});
      // A voucher with no header row leaves the totals as they are and counts as no failure.
      if (r.isEmpty()) return;
      const Registro& c = r.first();
      t_.retGanancias = MonedaDe(c.value(QStringLiteral("RETGAN_IMPORTE")));
      t_.retIva = MonedaDe(c.value(QStringLiteral("RETIVA_IMPORTE")));
      t_.retIBrutos = MonedaDe(c.value(QStringLiteral("RETIBR_IMPORTE")));
      t_.descuentos = MonedaDe(c.value(QStringLiteral("IMPDESCUENTO1")));
      t_.retSuss = MonedaDe(c.value(QStringLiteral("RETSUSS_IMPORTE")));
    });
  // Comes after the block above, so a SUSS amount just taken from the header is not read twice.
  if (t_.retSuss == vb::Currency())
    paso(QStringLiteral("SussEncabezado"), [&] {
      const QList<Registro> r = lee(sql, {tcCodigo(), identificador()});
      if (!r.isEmpty()) t_.retSuss = MonedaDe(r.first().value(QStringLiteral("RETSUSS_IMPORTE")));
    });
}

QStringList ReciboImpresion::formulas() const {
  // What was paid, discounted and withheld, less what was applied: 900 paid and 100 of IVA
  // retention against 800 applied leave 200.
  const vb::Currency anticipo = t_.mediosPago + t_.descuentos + t_.retGanancias + t_.retIBrutos +
                                t_.retIva + t_.retOtras + t_.retSuss - t_.aplicado;
  QString ultima;
  // Types that begin with CB print the figure as TOTAL whatever its sign. For the others 200
  // prints as the advance, and zero or less prints '0'.
  if (IgualTexto(tc_.left(2), QStringLiteral("CB")))
    ultima = FormulaReporte(QStringLiteral("TOTAL =  "), Importe(anticipo));
  else if (anticipo > vb::Currency())
    ultima = FormulaReporte(QStringLiteral("Anticipo =  "), Importe(anticipo));
  else
    ultima = QStringLiteral("Anticipo =  '0'");
  // The amount in words spells the payment total, not the voucher's. Prm_RetIVA also carries the
  // other retentions, which have no formula of their own.
  return {
      FormulaReporte(QStringLiteral("Prm_ImporteCpte = "), Importe(t_.comprobante)),
      // Written like every other amount: a point for each comma would garble it.
      FormulaReporte(QStringLiteral("Prm_ImporteAplicado = "), Importe(t_.aplicado)),
      FormulaReporte(QStringLiteral("Prm_ImporteSaldo = "), Importe(t_.saldo)),
      FormulaReporte(QStringLiteral("Prm_ImporteEnLetras = "),
                     PalabrasCapitales(ConvierteImporteEnLetras(t_.mediosPago.toString(), 0,
                                                                QStringLiteral(" Pesos ")))),
      FormulaReporte(QStringLiteral("Prm_ImporteMP = "), Importe(t_.mediosPago)),
      FormulaReporte(QStringLiteral("Prm_RetGanancias = "), Importe(t_.retGanancias)),
      FormulaReporte(QStringLiteral("Prm_RetIVA = "), Importe(t_.retIva + t_.retOtras)),
      FormulaReporte(QStringLiteral("Prm_RetIBrtos = "), Importe(t_.retIBrutos)),
      FormulaReporte(QStringLiteral("Prm_RetSUSS = "), Importe(t_.retSuss)),
      FormulaReporte(QStringLiteral("Prm_DescuentosOtorgados = "), Importe(t_.descuentos)),
      FormulaReporte(QStringLiteral("Prm_Concepto = "), gUtiles().DepuraTexto(concepto_)),
      ultima,
  };
}

}  // namespace impresion
