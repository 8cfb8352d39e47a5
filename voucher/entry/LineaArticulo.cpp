/*
 * Turns one row of the article master into the cell texts a voucher line needs.
 * DatosArticuloCeldas reads the row into (column, text) pairs, with BanderaArticulo reducing the
 * flag fields to "-1" or "0", and EscribeCeldas puts such pairs on a grid line.
 * EscribeDatosArticulo does both for a single line.
 */
#include "voucher/entry/LineaArticulo.h"

#include "data/DB_Dll.h"
#include "platform/vb/VariantKind.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace col = stock::col;

namespace {

// A master's flags repeat a few texts (a bit column's regional "Verdadero"/"Falso"): the last
// one is read once.
bool BanderaDeTexto(const QString& texto) {
  // Without hay, a first call with an empty text would equal the still empty ultimo and return a
  // value that was never worked out.
  thread_local QString ultimo;
  thread_local bool valor = false, hay = false;
  if (!hay || texto != ultimo) ultimo = texto, valor = stock::Bandera(texto), hay = true;
  return valor;
}

}  // namespace

QString BanderaArticulo(const ado::RecordsetPtr& a, const char* campo) {
  const QVariant v = a->Fields(QLatin1String(campo)).Value();
  bool verdadero;
  // an integer's text is "0" or digits that name no false word: no text needed
  if (vb::kindOf(v) == vb::VariantKind::Integer)
    verdadero = v.toLongLong() != 0 || v.toULongLong() != 0;
  else
    verdadero = BanderaDeTexto(gUtiles().ObtieneValorCampo(v));
  return verdadero ? QStringLiteral("-1") : QStringLiteral("0");
}

CeldasArticulo DatosArticuloCeldas(const ado::RecordsetPtr& a) {
  auto valor = [&](const char* c) {
    return gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(c))).trimmed();
  };
  // Only a null UD_STOCK falls back to IdUnidad; one that holds an empty text gives an empty unit.
  // With automatic lots the row's UsaLote is not read at all.
  return {{col::Unidad, a->Fields(QStringLiteral("UD_STOCK")).Value().isNull() ? valor("IdUnidad")
                                                                               : valor("UD_STOCK")},
          {col::Impuestos, valor("Impuestos")},
          {col::EsExento, BanderaArticulo(a, "Exento")},
          {col::PideSerie, BanderaArticulo(a, "UsaSerie")},
          {col::PideLote,
           gAsignaLoteAutomaticoIng ? QStringLiteral("-1") : BanderaArticulo(a, "UsaLote")},
          {col::EsPerecedero, BanderaArticulo(a, "Perecedero")},
          {col::PideTalle, BanderaArticulo(a, "UsaTalle")},
          {col::InsumosPorPorcentaje, BanderaArticulo(a, "InsumosPorPorcentaje")}};
}

void EscribeCeldas(stock::Grilla& g, long f, const CeldasArticulo& celdas) {
  for (const auto& [c, texto] : celdas) g.SetTextMatrix(f, c, texto);
}

void EscribeDatosArticulo(stock::Grilla& g, long f, const ado::RecordsetPtr& a) {
  EscribeCeldas(g, f, DatosArticuloCeldas(a));
}
