/*
 * Prints an NP voucher again for each configured station that has articles in it. A configuration
 * row holds the station's codes and its printer; the codes become a bound SQL condition, the
 * condition finds the voucher's articles, and those narrow the report's selection. The print
 * engine is shared and stays on the last station's printer, so the caller must set its own printer
 * before the next report.
 */
#include "printing/ImprimirComprobanteEstaciones.h"

#include "data/Dll_Utiles.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/vb/RuntimeError.h"
#include "printing/ConsultaImpresion.h"
#include "printing/ImprimirComprobante.h"

namespace impresion {

namespace {

// The values must stand in the order of the question marks in the text, also after two conditions
// are joined.
struct Condicion {
  QString texto;
  QVariantList valores;
  bool vacia() const { return texto.trimmed().isEmpty(); }
};

// " (campo=? or campo=?) ", the codes bound in their stored four-character form.
Condicion Codigos(const QString& lista, const char* campo) {
  Condicion c;
  for (const QString& codigo : lista.split(u',')) {
    // Skips the gap in a list such as "1,,2", which would otherwise add a condition on a blank
    // code.
    if (codigo.trimmed().isEmpty()) continue;
    if (!c.texto.isEmpty()) c.texto += QStringLiteral(" or ");
    c.texto += u' ' + QLatin1String(campo) + QStringLiteral("=?");
    c.valores << gUtiles().FormateaCodigo(codigo.trimmed(), 4);
  }
  if (!c.vacia()) c.texto = QStringLiteral(" (") + c.texto + QStringLiteral(") ");
  return c;
}

// Splits "categories|units": "1,2|3" gives two idrubro marks joined by or, then one unegocio mark,
// bound to 1, 2 and 3 in that order. With one side empty the other stands alone; with both empty
// the condition is empty.
Condicion DeEstacion(const QString& valorAux) {
  const QString t = valorAux.trimmed();
  const qsizetype barra = t.indexOf(u'|');
  // Qualified: the voucher's lines carry columns of the same names.
  Condicion rubros = Codigos(t.left(barra), "c.idrubro");
  const Condicion unidades = Codigos(t.mid(barra + 1), "a.unegocio");
  if (unidades.vacia()) return rubros;
  if (rubros.vacia())
    return {QStringLiteral(" (") + unidades.texto + QStringLiteral(") "), unidades.valores};
  return {rubros.texto + QStringLiteral(" and (") + unidades.texto + QStringLiteral(") "),
          rubros.valores + unidades.valores};
}

// The unit belongs to the voucher and the category to the article, so a unit code accepts or
// rejects the voucher as a whole. The terms are joined by or inside brackets because the caller
// adds them with AND; no match gives an empty text.
QString FiltroArticulos(const QString& tc, const QString& id, const Condicion& c) {
  const ado::RecordsetPtr rs = AbreConsulta(
      QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, "
                     "c.idrubro from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and "
                     "a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO "
                     "LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=? and "
                     "a.IDCOMPROBANTE=? and ") +
          c.texto + QStringLiteral(" ORDER BY b.ID"),
      QVariantList{tc, id} + c.valores);
  QStringList terminos;
  for (; !rs->EOF(); rs->MoveNext())
    terminos << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") +
                    TextoCampo(rs, "IDARTICULO").trimmed().replace(u'\'', QLatin1String("''")) +
                    QStringLiteral("' ");
  return terminos.isEmpty() ? QString() : u'(' + terminos.join(QStringLiteral(" or ")) + u')';
}

// A blank setting passes an empty name and detail; one without a bar raises error 5, which also
// stops the stations still to come.
void FijaImpresoraEstacion(const QString& valor) {
  QString nombre, detalle;
  if (!valor.trimmed().isEmpty()) {
    if (!valor.contains(u'|'))
      throw vb::RuntimeError(5, QStringLiteral("La impresora de la estación no tiene el formato "
                                               "nombre|detalle: ") +
                                    valor);
    nombre = valor.trimmed().section(u'|', 0, 0).trimmed();
    detalle = valor.trimmed().section(u'|', 1).trimmed();
  }
  auto& motor = printing::gMotorImpresion();
  motor.FijaImpresora(nombre);
  motor.AsignaImpresora(nombre);
  motor.AsignaDatoImpresora(detalle);
}

}  // namespace

void ImprimeEstacionesNP(const QString& TC, const QString& IdComprobante, const QString& archivo,
                         const QStringList& orden, const QString& seleccion,
                         const QString& etiqueta) {
  const ado::RecordsetPtr rs = AbreConsulta(
      QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString valorAux = TextoCampo(rs, "VALORAUX");
    // Without a bar, left(-1) and mid(0) in DeEstacion would both return the whole text, and the
    // codes would serve as categories and units at once.
    if (valorAux.trimmed().isEmpty() || !valorAux.contains(u'|')) continue;
    const Condicion c = DeEstacion(valorAux);
    if (c.vacia()) continue;
    const QString filtro = FiltroArticulos(TC, IdComprobante, c);
    if (filtro.isEmpty()) continue;
    FijaImpresoraEstacion(TextoCampo(rs, "VALOR"));
    QString sel = seleccion;
    if (!sel.trimmed().isEmpty()) sel += QStringLiteral(" AND ");
    sel += filtro;
    printing::gMotorImpresion().ImprimeReporte(
        archivo, orden, sel, QString(),
        {QString(), QString(), QString(),
         FormulaReporte(QStringLiteral("Encabezado = "), etiqueta)},
        {});
  }
}

}  // namespace impresion
