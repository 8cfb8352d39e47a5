// The header row, the other-concepts section, the footer row and the texts stamped into
// every row of the voucher. Free texts are bound, so apostrophes and rich text go in whole.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "session/ModConfiguracion.h"
#include "ui/common/Formatos.h"

namespace impresion {

namespace {

// The first observation of the kind, or a null value when the voucher has none.
QVariant PrimerTexto(ado::Recordset& rs) {
  // A closed recordset, as abre gives after a failed query, is treated like a voucher without
  // observations.
  if (rs.State() != ado::adStateOpen || rs.EOF()) return QVariant();
  return gUtiles().ObtieneValorCampo(rs(QStringLiteral("Observacion")));
}

}  // namespace

// A voucher without an "EN" observation gets a single dot as its header, so callers always have a
// text to write.
QString DatosImpresion::encabezadoComprobante(const QString& paso) {
  const QVariant texto = PrimerTexto(*observaciones(paso, "EN"));
  return texto.isNull() ? QStringLiteral(".") : texto.toString();
}

// Does nothing when the run is for one task. A header already read into textos_ is used again,
// which saves the query. The row names Encabezado itself, so agregaTextos does not add that column
// a second time.
void DatosImpresion::AgregaFilaEncabezado() {
  if (!idTarea_.isEmpty()) return;
  Columnas fila = clave(QString());
  fila << qMakePair(QStringLiteral("Encabezado"),
                    QVariant(textos_.conEncabezado
                                 ? textos_.encabezado
                                 : encabezadoComprobante(QStringLiteral("AgregaFilaEncabezado"))));
  agrega(QStringLiteral("AgregaFilaEncabezado"), fila);
}

void DatosImpresion::AgregaPieDePagina() {
  if (!idTarea_.isEmpty()) return;
  const QVariant texto = PrimerTexto(*observaciones(QStringLiteral("AgregaPieDePagina"), "PP"));
  // Unlike the header, a missing footer text writes no row at all.
  if (texto.isNull()) return;
  Columnas fila = clave(QString());
  fila << qMakePair(QStringLiteral("PieDePagina"), texto);
  agrega(QStringLiteral("AgregaPieDePagina"), fila);
}

// Writes one "OC" row per observation of that kind, under a section title. The title comes after
// the check for an empty result, so a voucher without such observations gets neither.
void DatosImpresion::AgregaFilasOtrosConceptos() {
  if (!idTarea_.isEmpty()) return;
  const Dll_Utiles& u = gUtiles();
  const bool ignoraCeros = Es(Cfg(QStringLiteral("IgnoraImportesCeroEnOC")), "SI");
  ado::RecordsetPtr rs = observaciones(QStringLiteral("AgregaFilasOtrosConceptos"), "OC");
  if (rs->State() != ado::adStateOpen || rs->EOF()) return;
  AgregaTituloSeccion(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
  const auto importe = [&](const QString& texto) -> QVariant {
    // With the setting on, a zero amount becomes an empty text, so the print shows a blank instead
    // of a formatted zero. The scaled value is compared, which avoids rounding doubts.
    if (ignoraCeros && u.ConvierteMoneda(texto).scaled() == 0) return QString();
    return FmtMoneda(texto, -1, false, 0);
  };
  // Keeps a null field null in the print row instead of turning it into an empty text.
  const auto textoONulo = [&](const char* campo) -> QVariant {
    ado::Field& f = (*rs)(QString::fromLatin1(campo));
    return f.Value().isNull() ? QVariant() : QVariant(u.ObtieneValorCampo(f));
  };
  for (; !rs->EOF(); rs->MoveNext()) {
    // The last character of the identifier is the voucher's letter and decides Columna6: with
    // Importe 121 and Importe_S_IVA 100, "   100000045A" shows 100, while one ending in B shows
    // 121. Columna7 takes Importe_S_IVA for either.
    const QString id = u.ObtieneValorCampo((*rs)(QStringLiteral("IdComprobante")));
    const QString sinIva = u.ObtieneValorCampo((*rs)(QStringLiteral("Importe_S_IVA")));
    const QString conIva = u.ObtieneValorCampo((*rs)(QStringLiteral("Importe")));
    const QString cero = gDB().SQLValue(QString(), QStringLiteral("@"));
    Columnas fila = clave(QStringLiteral("OC"));
    fila << qMakePair(QStringLiteral("Columna1"), QVariant(QString()))
         << qMakePair(QStringLiteral("Columna2"),
                      QVariant(u.ObtieneValorCampo((*rs)(QStringLiteral("Observacion")))
                                   .trimmed()
                                   .remove(QLatin1Char('\''))))
         << qMakePair(QStringLiteral("Columna3"), QVariant(cero))
         << qMakePair(QStringLiteral("Columna4"), QVariant(cero))
         << qMakePair(QStringLiteral("Columna5"), QVariant(cero))
         << qMakePair(
                QStringLiteral("Columna6"),
                importe(id.right(1).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 ? sinIva
                                                                                          : conIva))
         << qMakePair(QStringLiteral("Columna7"), importe(sinIva))
         << qMakePair(QStringLiteral("Columna8"), QVariant(cero))
         << qMakePair(QStringLiteral("Columna12"), textoONulo("fechavj"))
         << qMakePair(QStringLiteral("Columna13"), textoONulo("NroViaje"));
    agrega(QStringLiteral("AgregaFilasOtrosConceptos"), fila);
  }
}

// Stamps the text on every row this station has for the voucher. The new text is bound first
// because its marker stands before those of filtroFilas. Rows still queued are included, since
// ejecuta sends them before the UPDATE.
void DatosImpresion::ActualizaImporteEnLetras() {
  sql_.ejecuta(QStringLiteral("ActualizaImporteEnLetras"),
               QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ?") + filtroFilas(),
               QVariantList{importeEnLetras_} + valoresFiltroFilas());
}

// Reads the header again and writes it over the one the rows have; a voucher without header text
// gets the dot of encabezadoComprobante.
void DatosImpresion::ActualizaEncabezado() {
  if (!idTarea_.isEmpty()) return;
  // Bound, so a text with apostrophes reaches every row as the others do.
  sql_.ejecuta(QStringLiteral("ActualizaEncabezado"),
               QStringLiteral("UPDATE AUX_MV_CPTE SET Encabezado = ?") + filtroFilas(),
               QVariantList{encabezadoComprobante(QStringLiteral("ActualizaEncabezado"))} +
                   valoresFiltroFilas());
}

// The unit is trimmed to build the setting's key, so "   2" looks up FormaDePago_UN_2. The text is
// trimmed before it is cut, so leading blanks don't use up the 250 characters.
QString DatosImpresion::formaDePagoUnidad(ado::Recordset& cpte) {
  const QString unidad = gUtiles().ObtieneValorCampo(cpte(QStringLiteral("UNegocio")));
  if (unidad.isEmpty()) return QString();
  return CfgAux(QStringLiteral("FormaDePago_UN_") + unidad.trimmed()).trimmed().left(250);
}

void DatosImpresion::ActualizaFormaDePagoUnidad(ado::Recordset& cpte) {
  const QString forma = formaDePagoUnidad(cpte);
  // No unit or no configured text leaves the rows as they are; an UPDATE with an empty text would
  // wipe a value already there.
  if (forma.isEmpty()) return;
  sql_.ejecuta(QStringLiteral("ActualizaFormaDePagoUnidad"),
               QStringLiteral("UPDATE AUX_MV_CPTE SET FormaDePago = ?") + filtroFilas(),
               QVariantList{forma} + valoresFiltroFilas());
}

}  // namespace impresion
