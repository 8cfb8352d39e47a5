/*
 * Turns the current record of the picker's result into one list row: six texts to show, plus typed
 * sort keys for dates and numbers. The constructor fixes the family and the column positions for
 * one result, then Llena is called once per record and hands over to the family's rule. The small
 * helpers each fill one cell by column name; moving through the records is left to the caller.
 */
#include "voucher/picker/FilasComprobantes.h"

#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "ui/common/Formatos.h"

namespace vpick {

namespace {

// Columns 1 to 6 as indexes of the cells.
enum : int { c1, c2, c3, c4, c5, c6 };

// Native date values are taken directly and other values only if they read as a date. Null or
// unreadable input gives an invalid date-time.
QDateTime ComoFecha(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  return !vb::IsNull(v) && vb::IsDate(v) ? vb::CDate(v) : QDateTime();
}

// The patterns are in the Basic style, where mm is the month and, after hh, the minutes; Qt needs
// MM and HH, hence the translated copies. Null gives an empty text.
QString Formatea(const QVariant& v, const QString& patron) {
  if (vb::IsNull(v)) return QString();
  const QDateTime d = ComoFecha(v);
  // the two forms of the list, for a datetime value, without the general formatter's cost
  if (d.isValid() && patron == QLatin1String("dd/mm/yy"))
    return d.toString(QStringLiteral("dd/MM/yy"));
  if (d.isValid() && patron == QLatin1String("dd/mm/yyyy hh:mm:ss"))
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  return vb::Format(v, patron);
}

}  // namespace

int ObtieneIndiceImagen(const QString&) { return 0; }

LectorFilas::LectorFilas(const TipoConsulta& t, ado::Recordset& rs)
    : t_(t), familia_(FamiliaDe(t)), rs_(rs) {
  // Names are stored in lower case, and valor lowers the name it looks for, so the case used by a
  // statement does not matter. A later insert replaces an earlier one, which is why the loop runs
  // backwards.
  ado::Fields& campos = rs.Fields();
  for (int i = campos.Count() - 1; i >= 0; --i)  // the first of two equal names wins
    indices_.insert(campos.Item(i).Name().toLower(), i);
}

// An absent column gives an empty value instead of a fault, so one rule can serve statements with
// different columns.
QVariant LectorFilas::valor(const char* columna) const {
  const auto it = indices_.constFind(QString::fromLatin1(columna).toLower());
  return it == indices_.constEnd() ? QVariant() : rs_.Fields(*it).Value();
}

QString LectorFilas::texto(const char* columna) const {
  return gUtiles().ObtieneValorCampo(valor(columna));
}

// The text is for display and the date beside it for sorting: as text, 02/01/25 would come before
// 31/12/24 in descending order of neither year.
void LectorFilas::fecha(FilaComprobante& f, int col, const char* columna) const {
  const QVariant v = valor(columna);
  f.celdas[col] = Formatea(v, FmtFecha());
  f.claves[col] = ComoFecha(v);
}

// Differs from fecha in showing the value as the database gives it, without the date format.
void LectorFilas::comoFecha(FilaComprobante& f, int col, const char* columna) const {
  const QVariant v = valor(columna);
  f.celdas[col] = gUtiles().ObtieneValorCampo(v);
  f.claves[col] = ComoFecha(v);
}

// The sort key stays empty for null or non-numeric values; the test comes first because CDbl fails
// on a text that is no number.
void LectorFilas::numero(FilaComprobante& f, int col, const char* columna) const {
  const QVariant v = valor(columna);
  f.celdas[col] = gUtiles().ObtieneValorCampo(v);
  if (!vb::IsNull(v) && vb::IsNumeric(v)) f.claves[col] = vb::CDbl(v);
}

void LectorFilas::pon(FilaComprobante& f, int col, const char* columna) const {
  f.celdas[col] = texto(columna);
}

bool LectorFilas::Llena(FilaComprobante& f) const {
  // Starts from a blank row, so cells a rule does not fill cannot keep values of an earlier
  // record.
  f = FilaComprobante{};
  switch (familia_) {
    case Familia::Transporte:
      pon(f, c2, "IdComprobante");
      numero(f, c3, "IdComplemento");
      fecha(f, c4, "fecha");
      pon(f, c5, "CuentaProveedor");
      return true;
    case Familia::Terceros:
      numero(f, c1, "id");
      fecha(f, c2, "fecha");
      pon(f, c3, "IdComprobante");
      numero(f, c4, "IdComplemento");
      // the sending and receiving times as read, sorted as dates
      comoFecha(f, c5, "FECHAENVIADO");
      comoFecha(f, c6, "FECHARECIBIDO");
      return true;
    case Familia::Compras:
      compras(f);
      return true;
    case Familia::NotaContable:
      notaContable(f);
      return true;
    case Familia::Presupuesto:
      fecha(f, c1, "fecha");
      pon(f, c2, "IdComprobante");
      pon(f, c3, "Nombre");
      pon(f, c5, "comentarios");
      numero(f, c6, "Importe");
      return true;
    case Familia::OrdenCompra:
      ordenCompra(f);
      return true;
    case Familia::General:
      break;
  }
  // The one rule that can refuse a record; the other families list whatever they read.
  return general(f);
}

void LectorFilas::compras(FilaComprobante& f) const {
  fecha(f, c1, "fecha");
  pon(f, c2, "IdComprobante");
  pon(f, c3, "Cuenta");
  pon(f, c4, "Nombre");
  // under its own caption, not under "CONCEPTO"
  numero(f, c6, "Importe");
}

void LectorFilas::notaContable(FilaComprobante& f) const {
  fecha(f, c1, "fecha");
  // The number is put together from three columns: "0001", "00000012" and "A" give
  // "000100000012A".
  f.celdas[c2] = texto("Sucursal") + texto("Numero") + texto("letra");
  pon(f, c3, "Cuenta");
  // The name is looked up by the account just written to column 3, so that cell must be filled
  // first. It costs one lookup per row.
  f.celdas[c4] = gDB().DatosTabla(QStringLiteral("VT_PROVEEDORES"), f.celdas[c3],
                                  QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Codigo"), 8,
                                  QString(), true, false);
  pon(f, c5, "Detalle");
  numero(f, c6, "Importe");
}

void LectorFilas::ordenCompra(FilaComprobante& f) const {
  fecha(f, c1, "fecha");
  f.celdas[c2] = texto("Cuenta") + QLatin1Char(' ') + texto("Nombre");
  // Must be set before column 6, whose lookup searches by this voucher number.
  pon(f, c3, "IdComprobante");
  numero(f, c4, "Importe");
  pon(f, c5, "comentarios");
  // the receipt report made from the order, if any
  f.celdas[c6] = gDB().DatosTabla(
      QStringLiteral("zx_almacen"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
      QStringLiteral("TC_origen"), 8,
      QStringLiteral(" TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN =") +
          gDB().SQLValue(f.celdas[c3], QStringLiteral("'")),
      true, false);
}

bool LectorFilas::general(FilaComprobante& f) const {
  const QString& tc = t_.tipo;
  // While pending "NP" vouchers are listed, a record that is itself "NP" and has no preparation
  // date is left out; records of another TC stay.
  if (EsUno(tc, {"NP"}) && t_.modo == Modo::Pendientes && EsUno(texto("TC").trimmed(), {"NP"}) &&
      vb::IsNull(valor("FechaPreparacion")))
    return false;
  // The recording time is preferred, as it also holds the hour; a blank one falls back to the
  // plain date in its shorter format.
  const QVariant grabacion = valor("FechaHora_Grabacion");
  if (!gUtiles().ObtieneValorCampo(grabacion).trimmed().isEmpty()) {
    f.celdas[c1] = Formatea(grabacion, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    f.claves[c1] = ComoFecha(grabacion);
  } else {
    fecha(f, c1, "fecha");
  }
  pon(f, c2, "IdComprobante");
  if (EsUno(tc, {"OT", "FC", "NP"})) numero(f, c3, "IdComplemento");
  pon(f, c4, "Nombre");
  if (EsUno(tc, {"NP", "FC", "RM"})) {
    f.celdas[c5] = texto("comentarios");
    // The second column is read only when the comment is empty.
    if (f.celdas[c5].isEmpty()) f.celdas[c5] = texto("Observaciones");
    // Among the three types that show a comment, "NP" and "FC" are highlighted and "RM" is not,
    // whether or not there is any text.
    f.resaltada = !EsUno(tc, {"RM"});
  }
  // the amount stands under "IMPORTE" for every type
  numero(f, c6, "Importe");
  return true;
}

}  // namespace vpick
