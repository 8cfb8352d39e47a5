// The 27 statements of the voucher picker.
#include "voucher/picker/SentenciasConsulta.h"

#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"

#include <QStringList>

namespace vpick {

namespace {

QString Lit(const QString& v) { return gDB().SQLValue(v, QStringLiteral("'")); }

// Column names shared by many statements; the next constant is the same list with IDCOMPLEMENTO
// added.
const QString kComunes =
    QStringLiteral("CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe");
const QString kComunesComplemento = QStringLiteral(
    "CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, Importe");
// The same value under both names: OBSERVACIONES, or COMENTARIOS where that is null. A reader
// finds the text whichever of the two columns it asks for.
const QString kParObservacion = QStringLiteral(
    "ISNULL(OBSERVACIONES, COMENTARIOS) AS OBSERVACIONES, "
    "ISNULL(OBSERVACIONES, COMENTARIOS) AS COMENTARIOS");
const QString kPorNumero = QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");
const QString kPorFecha = QStringLiteral(" ORDER BY fecha DESC, idcomprobante DESC");

// " WHERE " and the conditions that are not empty, joined by AND.
QString Donde(std::initializer_list<QString> condiciones) {
  // Blank conditions are skipped, so callers can pass an absent search or filter as it is. "TC =
  // 'FC'", "" and "FINALIZADA = 0" give " WHERE TC = 'FC' AND FINALIZADA = 0"; with nothing left
  // the result is empty, without WHERE.
  QStringList l;
  for (const QString& c : condiciones)
    if (!c.trimmed().isEmpty()) l << c;
  return l.isEmpty() ? QString() : QStringLiteral(" WHERE ") + l.join(QStringLiteral(" AND "));
}

QString Select(const QString& columnas, const QString& origen, const QString& donde,
               const QString& orden) {
  // donde and orden must bring their own leading space. The nolock hint reads without waiting for
  // writers, so rows of an unfinished transaction can show up.
  return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + origen +
         QStringLiteral(" with(nolock)") + donde + orden;
}

// Order notes with a line of a finished preparation still to invoice.
QString Preparadas(const QString& donde, const QString& orden) {
  // The inner query gives each voucher one quantity, or null when no line qualifies, and the outer
  // test preparado > 0 drops the nulls. The wrapping is needed because a WHERE cannot use an alias
  // of its own SELECT. A line with 10 to invoice and 4 applied counts, as 6 remain; without an
  // application ISNULL makes the applied part 0. donde goes inside, on the voucher view, and orden
  // outside.
  return QStringLiteral(
             "SELECT * FROM (SELECT c.*, (SELECT TOP 1 i.cantidadafacturar "
             "FROM mv_preparacion_detalles d with(nolock) "
             "INNER JOIN mv_preparacion p with(nolock) ON p.idpreparacion = d.idpreparacion "
             "INNER JOIN v_mv_cpteinsumos i with(nolock) ON i.tc = d.tc "
             "AND i.idcomprobante = d.idcomprobante AND i.IdArticulo = d.IdArticulo "
             "LEFT JOIN VT_V_MV_INSUMOS_APLICACION a with(nolock) ON i.TC = a.TCO_ORIGEN "
             "AND i.IDCOMPROBANTE = a.IdComprobanteOrigen "
             "AND LTRIM(i.IdArticulo) = LTRIM(a.IdArticulo) "
             "WHERE p.fecha_finalizacion IS NOT NULL AND i.cantidadafacturar > 0 "
             "AND i.cantidadafacturar - ISNULL(a.CantidadAplicada, 0) > 0 "
             "AND i.TC = c.TC AND i.idcomprobante = c.idcomprobante) AS preparado "
             "FROM V_MV_CPTE c with(nolock)") +
         donde + QStringLiteral(") x WHERE x.preparado > 0") + orden;
}

// Columns carry the table name because both joined tables have a TC; a filter on such a column
// must qualify it too. The join repeats a voucher for each of its applications, and the GROUP BY
// over the same columns brings it back to one row. Vouchers without an application fall out
// through the test on MV_APLICACION.TC.
QString Transporte(const QString& filtro) {
  const QString z = QStringLiteral("ZX_ALMACEN.");
  const QString columnas = z + QStringLiteral("TC, ") + z + QStringLiteral("IDCOMPROBANTE, ") + z +
                           QStringLiteral("IDCOMPLEMENTO, ") + z + QStringLiteral("FECHA, ") + z +
                           QStringLiteral("CUENTAPROVEEDOR");
  return QStringLiteral("SELECT ") + columnas +
         QStringLiteral(
             " FROM dbo.ZX_ALMACEN LEFT OUTER JOIN dbo.MV_APLICACION ON "
             "ZX_ALMACEN.IDCOMPROBANTE = MV_APLICACION.IDComprobante_Origen AND "
             "ZX_ALMACEN.TC = MV_APLICACION.Tco_Origen") +
         Donde({QStringLiteral("ZX_ALMACEN.TC = N'RM'"),
                QStringLiteral("ZX_ALMACEN.IDVIAJE = N'TTE'"),
                QStringLiteral("ZX_ALMACEN.Revisado = 0"),
                QStringLiteral("(MV_APLICACION.TC = N'FC' OR MV_APLICACION.TC = N'TKFC' OR "
                               "MV_APLICACION.TC = N'TK')"),
                filtro}) +
         QStringLiteral(" GROUP BY ") + columnas + QStringLiteral(" ORDER BY ") + z +
         QStringLiteral("FECHA DESC, ") + z + QStringLiteral("IDCOMPROBANTE, ") + z +
         QStringLiteral("IDCOMPLEMENTO");
}

}  // namespace

// At most one box is used: the number wins, and the name counts only when the number box is empty
// or still holds its prompt. A name of "norte" asks for NOMBRE LIKE '%norte%'.
QString CondicionBusqueda(const QString& nombre, const QString& numero) {
  const auto busca = [](const QString& texto, const char* aviso) {
    // The prompt must match the text the form puts in its boxes, apart from case. A text of blanks
    // passes this test and, once trimmed, searches for '%%'.
    return !texto.isEmpty() && texto.compare(QLatin1String(aviso), Qt::CaseInsensitive) != 0;
  };
  const auto como = [](const char* columna, const QString& texto) {
    return QLatin1String(columna) + QStringLiteral(" LIKE ") +
           Lit(QLatin1Char('%') + texto.trimmed() + QLatin1Char('%'));
  };
  if (busca(numero, "Buscar por Numero...")) return como("IDCOMPROBANTE", numero);
  if (busca(nombre, "Buscar por nombre...")) return como("NOMBRE", nombre);
  return QString();
}

// Limits vouchers to the last days: a setting of 30 asks for dates from 30 days before hoy. Empty,
// non-numeric, zero and negative settings give no condition, so nothing is limited.
QString CondicionVigencia(const QString& ajuste, const QDate& hoy) {
  const QString t = ajuste.trimmed();
  const long dias = !t.isEmpty() && vb::IsNumeric(t) ? vb::CLng(vb::CDbl(t)) : 0;
  if (dias <= 0) return QString();
  // Year, month and day without separators is the form SQL Server reads alike under any language
  // setting.
  return QStringLiteral("fecha >= '") + hoy.addDays(-dias).toString(QStringLiteral("yyyyMMdd")) +
         QLatin1Char('\'');
}

// Builds statement q from the ready pieces. Only the type is quoted here; search, filter and
// validity go in as written and must already be conditions or empty. Some statements leave out the
// filter or the search on purpose of their case, so a condition added to one does not reach its
// neighbours.
QString ArmaSentencia(int q, const PiezasSentencia& p) {
  const QString tipo = QStringLiteral("TC = ") + Lit(p.tipo);
  const QString& b = p.busqueda;
  const QString& f = p.filtro;
  const QString cpte = QStringLiteral("V_MV_CPTE");
  const QString sinComplementarios = QStringLiteral("COMPLEMENTARIO = 0");
  const QString abiertos = QStringLiteral("FINALIZADA = 0");
  const QString libres = QStringLiteral("BLOQUEADA = 0");
  const QString vigentes = QStringLiteral("anulada = 0");
  const QString aprobados = QStringLiteral("APROBADO = 1");
  switch (q) {
    case 1:
      return Select(
          QStringLiteral("CUENTA, ANULADA, Nombre, TC, IDCOMPROBANTE, ID, FECHA, Importe"),
          QStringLiteral("C_RemitosPendientes"), Donde({tipo, b, f}), kPorNumero);
    // The empty OBSERVACIONES gives the result a column of that name.
    case 2:
      return Select(kComunes + QStringLiteral(", '' AS OBSERVACIONES"),
                    QStringLiteral("V_RemitosPendientes"), Donde({tipo, b, f}), kPorNumero);
    case 3:
      return Select(kComunes + QStringLiteral(", ") + kParObservacion +
                        QStringLiteral(", FechaHora_Grabacion"),
                    cpte, Donde({sinComplementarios, tipo, b, f, abiertos, libres}), kPorNumero);
    case 4:
      // Reads the same view as statement 2, but without the caller's filter and without
      // OBSERVACIONES.
      return Select(kComunes, QStringLiteral("V_RemitosPendientes"), Donde({tipo, b}), kPorNumero);
    // Statement 3 without the filter and the observations, and with the modification time added.
    case 5:
      return Select(kComunes + QStringLiteral(", Fechahora_grabacion, fechahora_modificacion"),
                    cpte, Donde({sinComplementarios, tipo, b, abiertos, libres}), kPorNumero);
    // Has no conditions at all: type, search and filter are ignored.
    case 6:
      return Select(QStringLiteral("*"), QStringLiteral("V_MV_CPTETERCEROS"), QString(),
                    QStringLiteral(" ORDER BY ID, IDCOMPROBANTE, IDCOMPLEMENTO"));
    case 7:
    case 8:
      return Select(QStringLiteral("*"), QStringLiteral("MV_ASIENTOS"),
                    Donde({tipo, q == 7 ? f : QStringLiteral("SECUENCIA = 1")}),
                    QStringLiteral(" ORDER BY SUCURSAL, NUMERO, LETRA DESC"));
    case 9:
      return Select(QStringLiteral("*"), QStringLiteral("C_MV_CPTE"), Donde({tipo, b, f}),
                    kPorNumero);
    // Both read the same view; only 10 applies the filter and adds the two time columns.
    case 10:
    case 11:
      return Select(kComunesComplemento +
                        (q == 10 ? QStringLiteral(", FechaHora_Grabacion, fechahora_modificacion")
                                 : QString()),
                    QStringLiteral("V_OT_Pendientes"), Donde({tipo, b, q == 10 ? f : QString()}),
                    kPorNumero);
    // The same conditions as statement 13, narrowed to vouchers with a prepared quantity.
    case 12:
      return Preparadas(Donde({tipo, b, f, abiertos, vigentes}), kPorNumero);
    case 13:
      return Select(kComunesComplemento +
                        QStringLiteral(", FechaPreparacion, fechahora_grabacion, IdPalm, ") +
                        kParObservacion +
                        QStringLiteral(", Fechahora_grabacion, fechahora_modificacion"),
                    cpte, Donde({tipo, b, f, abiertos, vigentes}), kPorNumero);
    // Like 13 but without the caller's filter.
    case 14:
      return Select(kComunesComplemento +
                        QStringLiteral(", FechaPreparacion, fechahora_grabacion, IdPalm, "
                                       "Observaciones, Fechahora_grabacion, "
                                       "fechahora_modificacion, ") +
                        kParObservacion,
                    cpte, Donde({tipo, b, abiertos, vigentes}), kPorNumero);
    // The two differ in one condition: 16 also asks for APROBADO = 1, while for 15 the empty
    // string is dropped by Donde.
    case 15:
    case 16:
      return Select(
          kComunes + QStringLiteral(", comentarios, Fechahora_grabacion, fechahora_modificacion"),
          cpte, Donde({tipo, b, q == 16 ? aprobados : QString(), f, p.vigencia, abiertos}),
          kPorNumero);
    // Limited by validity like 15 and 16, but the caller's filter is not applied; 18 adds the
    // approval.
    case 17:
    case 18:
      return Select(kComunes + QStringLiteral(", comentarios"), QStringLiteral("V_PR_PENDIENTES"),
                    Donde({tipo, b, p.vigencia, q == 18 ? aprobados : QString()}), kPorNumero);
    // The column here is FINALIZADO, not FINALIZADA, so the condition is written out instead of
    // using abiertos.
    case 19:
      return Select(QStringLiteral("FECHA, CUENTA, NOMBRE, ANULADA, APROBADO, TC, IDCOMPROBANTE, "
                                   "ID, Importe, comentarios, Garantia"),
                    QStringLiteral("C_MV_CPTE"),
                    Donde({tipo, b, aprobados, QStringLiteral("FINALIZADO = 0"),
                           QStringLiteral("ANULADA = 0"), f}),
                    kPorNumero);
    case 20:
      return Select(kComunes + QStringLiteral(", Fechahora_grabacion, fechahora_modificacion"),
                    cpte, Donde({tipo, f, b, abiertos}), kPorNumero);
    case 21:
      return Transporte(f);
    // Takes the conditions of statement 23, restricted to prepared vouchers; from here on the
    // order is by date, then by number.
    case 22:
      return Preparadas(Donde({sinComplementarios, tipo, b, f, abiertos, libres}), kPorFecha);
    case 23:
      return Select(QStringLiteral("*"), cpte,
                    Donde({sinComplementarios, tipo, b, f, abiertos, libres}), kPorFecha);
    // Applies no state condition, so finished, blocked and annulled vouchers are listed too.
    case 24:
      return Select(QStringLiteral("*"), cpte, Donde({tipo, b, f}), kPorFecha);
    case 25:
      return Select(QStringLiteral("*"), cpte, Donde({sinComplementarios, libres, tipo, b}),
                    kPorFecha);
    // Prepared vouchers by type and search alone, without the filter.
    case 26:
      return Preparadas(Donde({tipo, b}), kPorFecha);
    // Statement 27, and also the answer for any number outside the list, so the function returns a
    // statement for every q.
    default:
      return Select(QStringLiteral("*"), cpte, Donde({tipo, b}), kPorFecha);
  }
}

}  // namespace vpick
