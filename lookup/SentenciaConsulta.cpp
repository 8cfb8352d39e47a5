/*
 * Builds the SELECT a lookup runs, by one of three routes. ArmaSentencia brackets the condition,
 * then treats text containing SELECT as a complete statement; for a plain table name it tries the
 * mask, and falls back to the default route when the mask file or the table's record is missing. A
 * mask that is found but refused returns mostrar false and ends there, without the fallback. The
 * request is shared state: the routes read Where and may rewrite CampoBusqueda, which the caller
 * sees afterwards.
 */
#include "lookup/SentenciaConsulta.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ValidaMascara.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"

namespace {

bool Igual(const QString& a, const char* b) {
  return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool Contiene(const QString& a, const char* b) {
  return a.contains(QLatin1String(b), Qt::CaseInsensitive);
}

// With "*" the search column is checked alone, because CamposValidos accepts "*" only as the sole
// item and would refuse "*,NOMBRE".
QString ListaAValidar(const QString& campos, const QString& busqueda) {
  if (busqueda.trimmed().isEmpty()) return campos;
  if (campos == QLatin1String("*")) return busqueda;
  return campos + QLatin1Char(',') + busqueda;
}

std::optional<SentenciaConsulta> CaminoMascara(PedidoConsulta& p) {
  const std::optional<MascaraConsulta> m = consultas::BuscaMascara(p.rutaMascaras, p.sql);
  if (!m) return std::nullopt;
  QString tabla = consultas::TablaLimpia(m->Tabla);
  QString campos = QString(m->Campos).replace(QLatin1Char('|'), QLatin1Char(',')).trimmed();
  if (campos.startsWith(QLatin1Char(','))) campos.remove(0, 1);
  if (campos.endsWith(QLatin1Char(','))) campos.chop(1);
  if (campos.isEmpty()) campos = QStringLiteral("*");
  if (p.CampoBusqueda.isEmpty()) {
    const qsizetype coma = campos.indexOf(QLatin1Char(','));
    // A list without a comma, either "*" or a single column, does not supply a search column; the
    // operator is told and no statement is built. A caller that passes CampoBusqueda skips this
    // test.
    if (coma < 0) {
      dialogs::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                      dialogs::vbInformation, QStringLiteral("Aviso al operador"));
      return SentenciaConsulta{QString(), false};
    }
    p.CampoBusqueda = campos.left(coma);
  }
  // Kept apart from condicion because CondicionValida is meant for the file's text; the caller's
  // Where may replace condicion below.
  const QString condicionMascara = consultas::TablaLimpia(m->Condicion);
  QString condicion = condicionMascara;
  if (condicion.isEmpty() && !p.Where.trimmed().isEmpty()) condicion = p.Where;
  // Conditions replace each other and are not combined: the mask's comes first, then the caller's,
  // then this built-in filter. A caller's Where on VT_CLIENTES therefore lists rows without the
  // Dada_De_Baja test.
  if (Igual(tabla, "VT_CLIENTES") || Igual(tabla, "VT_PROVEEDORES")) {
    if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("Dada_De_Baja = 0");
  } else if (Igual(tabla, "V_MA_ARTICULOS")) {
    // Switched before the validation, so the columns are checked against the view the statement
    // will read.
    tabla = QStringLiteral("VT_MA_ARTICULOS");
    if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
  }
  // What the file brings is checked against the table before it reaches the statement.
  if (!consultas::EsNombreSQL(tabla) ||
      !consultas::MascaraUtilizable(tabla, ListaAValidar(campos, p.CampoBusqueda),
                                    condicionMascara))
    return SentenciaConsulta{QString(), false};
  // With limit 1000 and no other condition, a VT_PROVEEDORES mask gives SELECT TOP 1000
  // RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock) WHERE Dada_De_Baja = 0 ORDER BY
  // RAZON_SOCIAL.
  QString s = QStringLiteral("SELECT TOP ") + QString::number(p.limite) + QLatin1Char(' ') +
              campos + QStringLiteral(" FROM ") + tabla;
  s += p.CampoBusqueda.isEmpty() ? QStringLiteral(" with(nolock) ")
                                 : QStringLiteral("  with(nolock) ");
  if (!condicion.trimmed().isEmpty()) s += QStringLiteral(" WHERE ") + condicion;
  if (!p.CampoBusqueda.isEmpty()) s += QStringLiteral(" ORDER BY ") + p.CampoBusqueda;
  return SentenciaConsulta{s, true};
}

SentenciaConsulta CaminoDefecto(PedidoConsulta& p) {
  // Returned as it stands: the row limit, Where and the search column are not applied to it.
  if (!p.SentenciaOpcional.isEmpty()) return SentenciaConsulta{p.SentenciaOpcional, true};
  QString lista;
  if (Igual(p.sql, "V_TA_Unidad")) {
    lista = QStringLiteral("Descripcion,IdUnidad,");
    p.CampoBusqueda = QStringLiteral("IdUnidad");
  } else if (Igual(p.sql, "V_TA_DEPOSITO")) {
    lista = QStringLiteral("Descripcion,Unidad,IdDeposito,");
    p.CampoBusqueda = QStringLiteral("IdDeposito");
  } else if (Igual(p.sql, "V_TA_STATUS")) {
    lista = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
    p.CampoBusqueda = QStringLiteral("CodigoEstado");
  } else {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + p.sql, rs);
    if (rs && rs->State() == ado::adStateOpen) {
      // For these two views the ID and timestamp columns are kept and can become the search
      // column; elsewhere they are left out.
      const bool frente = Igual(p.sql, "v_mv_mutuales") || Igual(p.sql, "V_MV_TROPA_STOCK");
      for (int i = 0; i < rs->Fields().Count(); ++i) {
        const QString c = rs->Fields(i).Name();
        const bool apartada =
            Igual(c, "ID") || Igual(c, "FECHAHORA_MODIFICACION") || Igual(c, "FECHAHORA_GRABACION");
        if (apartada && !frente) continue;
        const bool busca = apartada || Igual(c, "DESCRIPCION") || Igual(c, "NOMBRE") ||
                           Igual(c, "DETALLE") || lista.isEmpty();
        // Each column goes in front, so the list is in reverse table order, and the last match
        // sets the search column. ID, CODIGO, NOMBRE, ZONA give "ZONA,NOMBRE,CODIGO," and search
        // by NOMBRE: CODIGO is taken first because the list is empty, then replaced.
        lista = c + QLatin1Char(',') + lista;
        if (busca) p.CampoBusqueda = c;
      }
      gDB().CierraRecordset(rs);
    }
  }
  // Cuts the trailing comma that each branch above leaves; with no columns read, the statement
  // selects everything.
  lista = lista.isEmpty() ? QStringLiteral(" * ") : lista.left(lista.size() - 1);
  const QString condicion = QLatin1Char(' ') + p.Where;
  QString s = QStringLiteral("SELECT TOP ") + QString::number(p.limite) + QLatin1Char(' ') + lista +
              QStringLiteral(" FROM ") + p.sql;
  if (!condicion.trimmed().isEmpty()) s += QStringLiteral(" WHERE ") + condicion;
  // Without a search column there is nothing to order by, and no dangling ORDER BY.
  if (!p.CampoBusqueda.trimmed().isEmpty()) s += QStringLiteral(" ORDER BY ") + p.CampoBusqueda;
  return SentenciaConsulta{s, true};
}

SentenciaConsulta CaminoSentencia(PedidoConsulta& p) {
  QString s = p.sql;
  if (Contiene(s, "V_MA_ARTICULOS"))
    s = gUtiles().ReemplazaPalabra(s, QStringLiteral("V_MA_ARTICULOS"),
                                   QStringLiteral("VT_MA_ARTICULOS"));
  // The condition goes at the very end, so a statement passed together with a Where must not
  // already end in its own WHERE or ORDER BY. No row limit is added on this route.
  if (!p.Where.trimmed().isEmpty()) {
    QString w = p.Where;
    if (!Contiene(w, "WHERE")) w = QStringLiteral(" WHERE ") + w;
    s += w;
  }
  return SentenciaConsulta{s, true};
}

}  // namespace

long LimiteConsulta() {
  const double n = vb::Val(Cfg(QStringLiteral("TopConsArt"), QStringLiteral("DATOS")));
  // Values beyond 2e9 either way become 0 before CLng, whose VB range ends at 2147483647. A
  // setting of 250 stays 250, while -5 or an oversized number ends as 1000.
  const long limite = n > 2e9 || n < -2e9 ? 0 : long(vb::CLng(n));
  return limite <= 0 ? 1000 : limite;
}

QString CondicionEntreParentesis(const QString& Where) {
  // The result begins with a blank, not "(", so a request passed twice through ArmaSentencia gains
  // a second pair of brackets.
  if (Where.trimmed().size() > 1 && !Where.startsWith(QLatin1Char('(')))
    return QStringLiteral(" (") + Where + QStringLiteral(") ");
  return Where;
}

SentenciaConsulta ArmaSentencia(PedidoConsulta& p) {
  p.Where = CondicionEntreParentesis(p.Where);
  if (Contiene(p.sql, "SELECT")) return CaminoSentencia(p);
  if (p.usarMascaras && consultas::ExisteArchivo(p.rutaMascaras))
    if (std::optional<SentenciaConsulta> s = CaminoMascara(p)) return *s;
  return CaminoDefecto(p);
}
