#include "voucher/entry/LineaArticulo.h"

#include "data/DB_Dll.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace col = stock::col;

QString BanderaArticulo(const ado::RecordsetPtr& a, const char* campo) {
  return stock::Bandera(gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(campo))))
             ? QStringLiteral("-1")
             : QStringLiteral("0");
}

void EscribeDatosArticulo(stock::Grilla& g, long f, const ado::RecordsetPtr& a) {
  auto valor = [&](const char* c) {
    return gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(c))).trimmed();
  };
  g.SetTextMatrix(f, col::Unidad,
                  a->Fields(QStringLiteral("UD_STOCK")).Value().isNull() ? valor("IdUnidad")
                                                                         : valor("UD_STOCK"));
  g.SetTextMatrix(f, col::Impuestos, valor("Impuestos"));
  g.SetTextMatrix(f, col::EsExento, BanderaArticulo(a, "Exento"));
  g.SetTextMatrix(f, col::PideSerie, BanderaArticulo(a, "UsaSerie"));
  g.SetTextMatrix(f, col::PideLote,
                  gAsignaLoteAutomaticoIng ? QStringLiteral("-1") : BanderaArticulo(a, "UsaLote"));
  g.SetTextMatrix(f, col::EsPerecedero, BanderaArticulo(a, "Perecedero"));
  g.SetTextMatrix(f, col::PideTalle, BanderaArticulo(a, "UsaTalle"));
  g.SetTextMatrix(f, col::InsumosPorPorcentaje, BanderaArticulo(a, "InsumosPorPorcentaje"));
}
