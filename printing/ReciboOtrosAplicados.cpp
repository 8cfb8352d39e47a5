/*
 * Adds the rows that follow the main print loop: other vouchers applied in the same print, blank
 * rows up to the wanted length, and further copies of the whole. otrosAplicados also adds to
 * mediosPago, so it has to run before the formulas are built. The filler and the copies work on
 * what already stands in AUX_MV_CPTE under this type, voucher and user key, which makes their
 * order matter.
 */
#include "printing/ReciboImpresion.h"

#include "data/Dll_Utiles.h"
#include "ui/common/Formatos.h"

namespace impresion {

namespace {

// The vouchers that may be applied together with the printed one, by its family. The retention
// vouchers (IBR, IVA, GAN) name no family: every other voucher of the same print is listed.
QString ClausulaTipos(const QString& tc) {
  if (EsUno(tc, {"CB", "CBCT", "CBFP"}))
    return QStringLiteral(" AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
  if (EsUno(tc, {"PG", "OPG", "PGFP"}))
    return QStringLiteral(
        " AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' OR "
        "TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
  return QString();
}

}  // namespace

void ReciboImpresion::otrosAplicados() {
  QList<Registro> otros;
  paso(QStringLiteral("OtrosAplicados"), [&] {
    QString sql =
        QStringLiteral(
            "SELECT * FROM MV_APLICACION WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ?") +
        ClausulaTipos(tc_);
    // The values must follow the order of the question marks: print type, print voucher, the
    // account if there is one, and last the voucher to leave out.
    QVariantList valores{tcCodigo(), identificador()};
    if (hayCuenta()) {
      sql += QStringLiteral(" AND CUENTA = ? ");
      valores << cuenta_.trimmed();
    }
    // Keeps the printed voucher out of its own list. Type CB, branch 0001, number 00000012 and
    // letter A are compared as CB000100000012A.
    sql += QStringLiteral(" AND (TC + IDCOMPROBANTE <> ?) ORDER BY IDCOMPROBANTE_PRINT, ID");
    valores << tc_ + identificador();
    otros = lee(sql, valores);
  });
  // Each voucher is a step of its own, so a failure in one does not keep the next from being tried
  // unless the user leaves the run.
  for (const Registro& r : otros)
    paso(QStringLiteral("OtroAplicado"), [&] {
      const QVariant importe = r.value(QStringLiteral("IMPORTE"));
      if (importe.isNull()) throw vb::RuntimeError(94, QStringLiteral("Uso no válido de Null"));
      FilaImpresion fila = claveFila();
      fija(fila, QStringLiteral("COLUMNA4"), r.value(QStringLiteral("TC")));
      fija(fila, QStringLiteral("COLUMNA6"), TextoDe(r, "TC") + u' ' + TextoDe(r, "IDCOMPROBANTE"));
      fija(fila, QStringLiteral("COLUMNA8"), FmtMoneda(MonedaDe(importe).toString(), -1, false, 0));
      fija(fila, QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
      grabaFila(fila);
      // Summed after the row is written, so a refused row does not enter the total.
      t_.mediosPago += MonedaDe(importe);
    });
}

void ReciboImpresion::filasRelleno() {
  // -1 asks for no filler at all.
  if (items_ == -1) return;
  qint64 cantidad = 0;
  if (!paso(QStringLiteral("CuentaFilas"), [&] {
        const QList<Registro> r =
            lee(QStringLiteral("SELECT COUNT(*) AS CANTIDAD FROM AUX_MV_CPTE WHERE TC = ? AND "
                               "IDCOMPROBANTE = ? AND USUARIO = ?"),
                {tc_, identificador(), puesto_});
        cantidad = r.isEmpty() ? 0 : r.first().value(QStringLiteral("CANTIDAD")).toLongLong();
      }))
    return;
  // A receipt that wrote no rows is not padded, and one that is already long enough is left alone.
  if (cantidad == 0 || cantidad >= items_) return;
  // With 10 items and 7 rows written, i goes from 7 to 9 and adds three blank rows.
  for (qint64 i = cantidad; i < items_ && !abandona_; ++i)
    paso(QStringLiteral("FilaRelleno"), [&] {
      ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, USUARIO, "
                             "COLUMNA4, TIPO) VALUES (?, ?, 0, ?, ?, ?)"),
              {tc_, identificador(), puesto_, QStringLiteral("  "), QStringLiteral("1")});
    });
}

// Each further copy repeats the first one whole, the exchange rate and the foreign amount too.
void ReciboImpresion::copias() {
  // Copy 1 is already there, so 3 per page adds Tipo 2 and 3, while 1 or less adds nothing.
  for (qint32 i = 2; i <= copiasPorPagina_ && !abandona_; ++i)
    paso(QStringLiteral("Copia"), [&] {
      // The first question mark is the new copy's Tipo, in the select list. Reading only Tipo 1
      // keeps the third copy from repeating the second as well, and the order by ID keeps the
      // lines in sequence.
      ejecuta(QStringLiteral(
                  "INSERT INTO AUX_MV_CPTE (TC, USUARIO, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, "
                  "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
                  "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, "
                  "Tipo) SELECT TC, USUARIO, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, "
                  "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
                  "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, "
                  "? FROM AUX_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND USUARIO = ? AND "
                  "Tipo = '1' ORDER BY ID"),
              {QString::number(i), tc_, identificador(), puesto_});
    });
}

}  // namespace impresion
