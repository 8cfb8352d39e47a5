// The rules of choice, first match wins.
#include "voucher/picker/SentenciasConsulta.h"

namespace vpick {

namespace {

bool Si(const LeeAjuste& ajuste, const char* clave) {
  return ajuste(QLatin1String(clave)).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Not the opposite of Si: an empty setting is neither yes nor no.
bool No(const LeeAjuste& ajuste, const char* clave) {
  return ajuste(QLatin1String(clave)).compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

// Returns the number of the rule that applies, 1 to 28. Order counts: "RMC" reaches rule 9 only
// when it is not pending, because rule 1 has already taken the pending case.
int Fila(const TipoConsulta& t, bool filtro, const LeeAjuste& ajuste) {
  const QString& tc = t.tipo;
  const bool pend = t.modo == Modo::Pendientes;
  if (EsUno(tc, {"RMC"}) && pend) return 1;
  if (EsUno(tc, {"RM"}) && pend) {
    if (filtro) return Si(ajuste, "UsaRemitoContado") ? 2 : 3;
    return Si(ajuste, "UsaRemitoContado") && !Si(ajuste, "EntregaParcialRemito") ? 4 : 5;
  }
  if (EsUno(tc, {"T3"})) return 6;
  if (EsUno(tc, {"NCPE", "NDPR"})) return filtro ? 7 : 8;
  if (EsUno(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) return 9;
  if (EsUno(tc, {"OT"})) return pend ? 10 : filtro ? 11 : 12;
  if (EsUno(tc, {"NP"}) && pend) {
    if (Si(ajuste, "FacturaNPPreparadas")) return 13;
    return filtro ? 14 : 15;
  }
  if (EsUno(tc, {"PR"}) && pend) {
    // Anything but "NO" counts as yes, so a blank setting gives rule 16 or 18.
    const bool sinAprobar = !No(ajuste, "NPSinAprobar");
    if (filtro) return sinAprobar ? 16 : 17;
    return sinAprobar ? 18 : 19;
  }
  if (EsUno(tc, {"OC"})) return 20;
  if (EsUno(tc, {"FP"})) return 21;
  if (EsUno(tc, {"RM"}) && t.modo == Modo::Transporte) return 22;
  if (filtro) {
    if (EsUno(tc, {"NP"}) && Si(ajuste, "FacturaNPPreparadas")) return 23;
    return EsUno(tc, {"RM", "NP"}) ? 24 : 25;
  }
  if (EsUno(tc, {"RM"})) return 26;
  if (EsUno(tc, {"NP"}) && Si(ajuste, "FacturaNPPreparadas")) return 27;
  return 28;
}

}  // namespace

Eleccion EligeSentencia(const TipoConsulta& t, bool conFiltro, const LeeAjuste& ajuste) {
  // Maps rules to statements; entry 0 is a filler, as rules start at 1. Rules 10 and 11 share
  // statement 10, so later rules sit one lower: pending "PR" without a filter and with
  // NPSinAprobar at "NO" is rule 19, statement 18.
  static const int kSentencia[29] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  const int f = Fila(t, conFiltro, ajuste);
  return {f, kSentencia[f]};
}

}  // namespace vpick
