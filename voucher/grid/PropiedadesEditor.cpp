// The editor set-up per grid column (the cell editors of the voucher grids).

#include "platform/forms/TextBox.h"
#include "voucher/grid/DisposicionGrilla.h"

#include <QHash>

namespace vgrid {

namespace {

using Tabla = QHash<long, PropiedadesEditor>;

// Keyed by grid column and built once, on the first call. The keys have gaps, such as 9, and a
// column without an entry simply has no set-up.
const Tabla& Lineas() {
  static const Tabla t{
      {0, {QStringLiteral("IdArticulo"), 35, QStringLiteral("v_ma_articulos")}},
      {1, {QStringLiteral("Descripcion"), 50, {}}},
      {2, {QStringLiteral("IdListaPrecioArticulo"), 4, QStringLiteral("V_MA_PRECIOS")}},
      {3, {QStringLiteral("Espesor"), 0, {}}},
      {4, {QStringLiteral("Ancho"), 0, {}}},
      {5, {QStringLiteral("IdUnidad"), 4, QStringLiteral("V_TA_UNIDAD")}},
      {6, {QStringLiteral("IdDepositoArt"), 4, QStringLiteral("V_TA_DEPOSITO")}},
      {7, {QStringLiteral("ImporteLista"), 0, {}}},
      {8, {QStringLiteral("Cantidad"), 0, {}}},
      {10, {QStringLiteral("Largo"), 0, {}}},
      {11, {QStringLiteral("IdUnidadEquiv"), 4, QStringLiteral("V_TA_UNIDAD")}},
      {12, {QStringLiteral("CantidadEquiv"), 0, {}}},
      {13, {QStringLiteral("ProcDtoArticuloRenglon"), 0, {}}},
      {14, {QStringLiteral("PorcDtoArticulo"), 0, {}}},
      {15, {QStringLiteral("Ud_Pr"), 4, QStringLiteral("V_TA_UNIDAD")}},
      {16, {QStringLiteral("Importe_Ud"), 0, {}}},
      {17, {QStringLiteral("ArtImporte"), 0, {}}},
      {18, {QStringLiteral("Total"), 0, {}}},
      {21, {QStringLiteral("TotalFinal"), 0, {}}},
      {36, {QStringLiteral("TasaIVA"), 0, {}}},
      {43, {QStringLiteral("Impuestos"), 0, {}}},
      {96, {QStringLiteral("ITC"), 0, {}}},
      {122, {QStringLiteral("porcentaje_cantidad"), 0, {}}},
  };
  return t;
}

// Same layout as Lineas, but here column 0 is a task code, so the same column number means another
// field under another editor.
const Tabla& Tareas() {
  static const Tabla t{
      {0, {QStringLiteral("IdTarea"), 4, QStringLiteral("v_ta_tareas")}},
      {1, {QStringLiteral("Descripcion"), 0, {}}},
      {2, {QStringLiteral("HorasEstimadas"), 0, {}}},
      {3, {QStringLiteral("ValorHora"), 0, {}}},
      {4, {QStringLiteral("Total"), 0, {}}},
  };
  return t;
}

// Only three columns have entries; the first one's third value joins a name and a suffix with a
// slash, and is handed on whole as the Tag.
const Tabla& Conceptos() {
  static const Tabla t{
      {0, {QStringLiteral("OCDescripcion"), 200, QStringLiteral("MA_CUENTAS/SOLOIMPUTABLES")}},
      {1, {QStringLiteral("OCImporteSinIva"), 0, {}}},
      {2, {QStringLiteral("OCImporte"), 0, {}}},
  };
  return t;
}

// The whole name is compared after trimming and upper-casing, so " txtEdit2 " finds Lineas while
// txtEdit finds Tareas. The returned pointer stays valid because the tables are static; an unknown
// name gives null.
const Tabla* TablaDe(const QString& nombre) {
  const QString n = nombre.trimmed().toUpper();
  if (n == QLatin1String("TXTEDIT2") || n == QLatin1String("TXTAUX1") ||
      n == QLatin1String("TXTAUX2") || n == QLatin1String("TXTAUX3"))
    return &Lineas();
  if (n == QLatin1String("TXTEDIT")) return &Tareas();
  if (n == QLatin1String("TXTEDIT3")) return &Conceptos();
  return nullptr;
}

}  // namespace

// QHash::value returns a default-constructed PropiedadesEditor for a missing column, so an unknown
// editor and an unlisted column give the same result and the caller needs no check.
PropiedadesEditor PropiedadesDeColumna(const QString& nombreEditor, long Columna) {
  const Tabla* t = TablaDe(nombreEditor);
  return t ? t->value(Columna) : PropiedadesEditor{};
}

// The control's objectName selects the table, so renaming an editor also requires changing
// TablaDe. The three properties are cleared first, so no value of the previous column is ever
// combined with one of the new column.
void TextPropiedades(forms::TextBox& texto, long Columna) {
  texto.SetDataField(QString());
  texto.SetMaxLength(0);
  texto.SetTag(QString());
  const PropiedadesEditor p = PropiedadesDeColumna(texto.objectName(), Columna);
  texto.SetDataField(p.DataField);
  texto.SetMaxLength(p.MaxLength);
  texto.SetTag(p.Tag);
}

}  // namespace vgrid
