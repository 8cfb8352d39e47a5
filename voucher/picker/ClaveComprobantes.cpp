/*
 * Translates a caller's key into the plain voucher type, the mode and the layout key, then sorts
 * that result into the family that decides how rows are filled. ResuelveClave comes first and
 * FamiliaDe works on what it returns.
 */
#include "voucher/picker/ClaveComprobantes.h"

namespace vpick {

// Compares the whole text without trimming, so "rm" matches "RM" but "RM " does not.
bool EsUno(const QString& texto, std::initializer_list<const char*> codigos) {
  for (const char* c : codigos)
    if (texto.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
  return false;
}

TipoConsulta ResuelveClave(const QString& TC) {
  struct Especial {
    const char *clave, *tipo;
    Modo modo;
  };
  static const Especial kEspeciales[] = {
      {"RM/PENDIENTES", "RM", Modo::Pendientes}, {"NP/PENDIENTES", "NP", Modo::Pendientes},
      {"OT/PENDIENTES", "OT", Modo::Pendientes}, {"RM/PENDIENTES_COMPRAS", "RMC", Modo::Pendientes},
      {"PR/PENDIENTES", "PR", Modo::Pendientes}, {"FC/ANTICIPOS", "FC", Modo::Ninguno},
      {"RM/TRANSPORTE", "RM", Modo::Transporte}, {"FP/PENDIENTES", "FP", Modo::Ninguno},
  };
  for (const Especial& e : kEspeciales)
    if (TC.compare(QLatin1String(e.clave), Qt::CaseInsensitive) == 0)
      return {QLatin1String(e.tipo), e.modo,
              e.modo == Modo::Transporte ? QStringLiteral("RM-T") : QLatin1String(e.tipo)};
  // A key outside the table, even an empty one, passes through unchanged as both type and layout
  // key.
  return {TC, Modo::Ninguno, TC};
}

Familia FamiliaDe(const TipoConsulta& t) {
  // RM in the other modes matches no rule below and ends in General.
  if (EsUno(t.tipo, {"RM"}) && t.modo == Modo::Transporte) return Familia::Transporte;
  if (EsUno(t.tipo, {"T3"})) return Familia::Terceros;
  if (EsUno(t.tipo, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) return Familia::Compras;
  if (EsUno(t.tipo, {"NCPE", "NDPR"})) return Familia::NotaContable;
  if (EsUno(t.tipo, {"PR"})) return Familia::Presupuesto;
  if (EsUno(t.tipo, {"OC"})) return Familia::OrdenCompra;
  return Familia::General;
}

}  // namespace vpick
