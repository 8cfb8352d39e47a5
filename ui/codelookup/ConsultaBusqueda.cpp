/*
 * Turns the typed text into a LIKE pattern and wraps it in a SELECT TOP statement whose first
 * column is the description and whose second is the code. A price list takes precedence over the
 * definition's table, MA_MODELOS has a grouped query, and other tables are queried through the
 * definition's own columns.
 */
#include "ui/codelookup/ConsultaBusqueda.h"

#include "data/Dll_Utiles.h"

QString PatronBusqueda(const QString& buscar) {
  QString p;
  p.reserve(buscar.size() + 8);
  p += u'%';
  for (QChar c : buscar) {
    // "aj pos" gives "%aj%pos%" and "100%" gives "%100[%]%"; an empty text gives "%%", which
    // matches any value that is not Null.
    if (c == u'%' || c == u'_' || c == u'[')
      p += u'[' + QString(c) + u']';
    else if (c == u' ')
      p += u'%';
    else
      p += c;
  }
  p += u'%';
  return p;
}

ConsultaBusqueda ArmaConsultaBusqueda(const DefinicionBusqueda& d, const QString& buscar,
                                      const QString& idLista) {
  const QString patron = PatronBusqueda(buscar);
  const QString top = QStringLiteral("SELECT TOP %1 ").arg(kFilasBusqueda);
  if (!idLista.trimmed().isEmpty()) {
    return {top +
                QStringLiteral("a.DESCRIPCION, a.IDARTICULO FROM v_ma_articulos a WHERE EXISTS "
                               "(SELECT 1 FROM v_ma_precios p WHERE p.IDARTICULO = a.IDARTICULO "
                               "AND p.IDLISTA = ?) AND (a.IDARTICULO LIKE ? OR a.DESCRIPCION "
                               "LIKE ?) ") +
                d.CondicionExtra + QStringLiteral(" ORDER BY a.DESCRIPCION"),
            {gUtiles().FormateaCodigo(idLista, 4), patron, patron}};
  }
  if (d.Tabla.compare(QLatin1String("MA_MODELOS"), Qt::CaseInsensitive) == 0) {
    return {top + QStringLiteral("NOMBRE, NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE ? GROUP BY "
                                 "NOMBRE ORDER BY NOMBRE"),
            {patron}};
  }
  // Markers can hold only values, so names and condition are joined as text, and CondicionExtra
  // has to start with its own AND.
  return {top + d.CampoDescripcion + QStringLiteral(", ") + d.CampoCodigo +
              QStringLiteral(" FROM ") + d.Tabla + QStringLiteral(" WHERE (") + d.CampoDescripcion +
              QStringLiteral(" LIKE ? OR ") + d.CampoCodigo + QStringLiteral(" LIKE ?) ") +
              d.CondicionExtra + QStringLiteral(" ORDER BY ") + d.CampoDescripcion,
          {patron, patron}};
}
