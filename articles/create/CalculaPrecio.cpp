/*
 * Works out an article's price from cost and margin, or its margin from a typed price, one
 * direction per call. The figures are read from the box texts, converted, and written back as
 * text, so no state is held here between calls. The name of the changed field and the margin flag
 * choose the direction.
 */
#include "articles/create/CalculaPrecio.h"

#include "data/Dll_Utiles.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/Formatos.h"

namespace {

vb::Currency Moneda(const QString& texto) { return gUtiles().ConvierteMoneda(texto); }

bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Price from cost and margin; false when the margin gives nothing.
bool PrecioDeUtilidad(const BoxesPrecio& b, vb::Currency tasa, bool conIva, vb::Currency& precio) {
  const vb::Currency costo = Moneda(b.costo), margen = Moneda(b.margen);
  if (margen <= vb::Currency()) return false;
  precio = costo + (margen * costo) / vb::Currency(100);
  // The rate is a percentage: cost 100 and margin 30 give 130, and a rate of 21 turns that into
  // 157.3.
  if (conIva) precio = vb::Currency::fromDouble(precio.toDouble() * (tasa.toDouble() / 100 + 1));
  return true;
}

}  // namespace

void CalculaPrecioUtilidad(QString& Campo, bool PorUtilidad, BoxesPrecio& b, bool PreciosConIVA,
                           const QString& piva, vb::Currency& UltimoPrecio) {
  if (Es(Campo, "Utl_P1")) Campo = QStringLiteral("Precio");
  vb::Currency tasa = Moneda(b.tasa);
  if (tasa == vb::Currency()) tasa = Moneda(piva);
  const bool conIva = !b.exento && PreciosConIVA;
  if (PorUtilidad || Es(Campo, "Costo")) {
    vb::Currency precio;
    // Without a positive margin the price box and UltimoPrecio keep what they had.
    if (!PrecioDeUtilidad(b, tasa, conIva, precio)) return;
    b.precio = FmtMoneda(precio.toString(), -1, false, 0);
    UltimoPrecio = precio;
    return;
  }
  if (!Es(Campo, "Precio")) return;
  vb::Currency base = Moneda(b.precio), margen;
  // The tax comes out before the comparison with the cost: 157.3 at 21 gives 130, a margin of 30
  // over a cost of 100.
  if (conIva) base = vb::Currency::fromDouble(base.toDouble() / (tasa.toDouble() / 100 + 1));
  const vb::Currency costo = Moneda(b.costo);
  // a cost of 0 leaves the margin at 0 (the quotient fails and is skipped)
  vb::IgnoreErrors([&] {
    margen =
        vb::Currency::fromDouble((vb::Currency(100) * base).toDouble() / costo.toDouble() - 100);
    margen = Moneda(FmtMoneda(margen.toString(), -1, false, 0));
  });
  // A price at or below cost shows 0, not a negative margin.
  b.margen = costo < base ? margen.toString() : QStringLiteral("0");
}
