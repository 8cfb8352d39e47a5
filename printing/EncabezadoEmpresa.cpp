/*
 * Builds the company heading of a voucher's report as a list of formula strings of the form
 * name='value'. Company data comes from the voucher's business unit, address data from the
 * settings and the tax condition's text from a table. The voucher type, the report code and the
 * accounting and stock flags decide which formulas are included. The main list is kept with one
 * empty entry at its end, which each addition fills before appending the next.
 */
#include "printing/ConsultaImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "session/ModConfiguracion.h"
#include "session/ObtieneDatosEmpresa.h"

namespace impresion {

namespace {

bool EsUno(const QString& valor, std::initializer_list<const char*> lista) {
  for (const char* v : lista)
    if (valor.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The unit is looked up only for the types listed; another type, or a voucher not found, gives an
// empty unit.
QString Unidad(const QString& tc, const QString& id) {
  if (!EsUno(tc, {"OT", "PR", "RM", "FC",   "FCE", "NC",   "NCFP", "ND",  "NDFP", "FP",
                  "NP", "GF", "TK", "TKFC", "CB",  "CBFP", "CBCT", "OPG", "PG",   "REC"}))
    return {};
  const ado::RecordsetPtr rs = AbreConsulta(
      QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ? AND IDCOMPROBANTE = ?"),
      {tc, id});
  return rs->EOF() ? QString() : TextoCampo(rs, "UNegocio");
}

// Relies on the list never being empty: {""} becomes {"A", ""}, then {"A", "B", ""}. Appending
// directly would leave the empty slot in the middle.
void Agrega(QStringList& formulas, const QString& f) {
  formulas.last() = f;
  formulas << QString();
}

QString T(const char* clave) { return Cfg(QLatin1String(clave)).trimmed(); }

}  // namespace

// Single quotes in the value are doubled so that it cannot end the literal early: D'Elia is
// written as 'D''Elia'.
QString FormulaReporte(const QString& prefijo, const QString& valor, const QString& fin) {
  return prefijo + u'\'' + QString(valor).replace(u'\'', QLatin1String("''")) + u'\'' + fin;
}

// Reuses the report's ordinary fields for other text: Localidad carries the gross income number
// and Direccion the start of activities, while the full address goes in Encabezado. CodigoPostal
// holds the copy label, or is blanked when copies are not labelled.
QStringList EncabezadoEmpresa::electronicas(const QString& etiqueta, bool enCopias) const {
  return {FormulaReporte(QStringLiteral("NombreEmpresa="), razonSocial),
          FormulaReporte(QStringLiteral("Localidad="),
                         QStringLiteral("Ingresos Brutos: ") + ingresosBrutos),
          FormulaReporte(QStringLiteral("Direccion="),
                         QStringLiteral("Inicio de Actividades: ") + inicioActividades),
          FormulaReporte(QStringLiteral("Encabezado="), lineaDomicilio),
          enCopias ? FormulaReporte(QStringLiteral("CodigoPostal="), etiqueta, QStringLiteral(" "))
                   : FormulaReporte(QStringLiteral("CodigoPostal="), QString())};
}

EncabezadoEmpresa ArmaEncabezadoEmpresa(const QString& TC, const QString& IdComprobante,
                                        const QString& CodigoReporte, bool EsContable,
                                        bool EsTipoStock, const QStringList& FormulasExtra) {
  EncabezadoEmpresa e;
  QString unidad = Unidad(TC, IdComprobante), pdv, domicilio;
  ObtieneDatosEmpresa(unidad, e.razonSocial, e.cuit, e.inicioActividades, e.ingresosBrutos,
                      e.condicionIva, pdv, domicilio);
  e.lineaDomicilio = T("CALLE") + u' ' + T("NUMERO") + QStringLiteral(" (") + T("CPOSTAL") +
                     QStringLiteral(") ") + T("Localidad") + QStringLiteral(" - ") +
                     T("PROVINCIA") + QStringLiteral(" Tel:") + T("TELEFONO");
  // The first empty slot, needed before any addition.
  e.formulas = QStringList{QString()};
  const bool comun = !EsContable && !EsTipoStock;
  const QString localidad = Cfg(QStringLiteral("LOCALIDAD")),
                cpostal = Cfg(QStringLiteral("CPOSTAL"));
  const QString telefono = QStringLiteral("Telefono:") + T("TELEFONO");
  if (TC.compare(QLatin1String("IR"), Qt::CaseInsensitive) != 0 && comun) {
    Agrega(e.formulas, FormulaReporte(QStringLiteral("NombreEmpresa = "), e.razonSocial));
    Agrega(e.formulas, FormulaReporte(QStringLiteral("Direccion = "), e.lineaDomicilio));
    Agrega(e.formulas, FormulaReporte(QStringLiteral("Localidad= "), localidad));
    Agrega(e.formulas, FormulaReporte(QStringLiteral("CodigoPostal= "), cpostal));
    Agrega(e.formulas, FormulaReporte(QStringLiteral("Telefono= "), telefono));
  }
  // Filled for accounting vouchers as well, which get nothing in the main list; only stock types
  // go without.
  if (!EsTipoStock)
    e.fijas = {FormulaReporte(QStringLiteral("Direccion = "), e.lineaDomicilio),
               FormulaReporte(QStringLiteral(" Localidad= "), localidad),
               FormulaReporte(QStringLiteral("CodigoPostal= "), cpostal),
               FormulaReporte(QStringLiteral("Telefono= "), telefono)};
  // Type T3 therefore has the address block above but no tax lines, and IR has neither.
  if (!EsUno(CodigoReporte.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) &&
      !EsUno(TC, {"T3", "IR"}) && comun) {
    const ado::RecordsetPtr iva = AbreConsulta(
        QStringLiteral("SELECT DESCRIPCION FROM TA_CONDIVA WHERE LTRIM(RTRIM(Codigo)) = ?"),
        {e.condicionIva.trimmed()});
    // An unknown tax condition still produces its line, with just "IVA:" as the value.
    const QString descripcion = iva->EOF() ? QString() : TextoCampo(iva, "DESCRIPCION").trimmed();
    Agrega(e.formulas,
           FormulaReporte(QStringLiteral("Condicion IVA= "), QStringLiteral("IVA:") + descripcion));
    Agrega(e.formulas, FormulaReporte(QStringLiteral("CUIT= "), QStringLiteral("CUIT:") + e.cuit));
  }
  // Extra formulas come last, after the heading's own, and are left out for accounting and stock
  // vouchers.
  if (comun)
    for (const QString& f : FormulasExtra) Agrega(e.formulas, f);
  return e;
}

}  // namespace impresion
