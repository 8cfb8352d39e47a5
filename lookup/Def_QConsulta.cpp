/*
 * Finds the description, key and extra columns for a table name and runs a lookup with them.
 * PorNombre holds the rules, DefinicionDeTabla adds one exception, and ConsultaTabla builds the
 * query and writes the outcome back into its own parameters. When consultas.qdx exists the lookup
 * goes by table name with the built query as the optional sentence; otherwise the query is run
 * directly, if the caller allows it. Both ways share the object of gConsulta, whose fields are set
 * before each search.
 */
#include "lookup/Def_QConsulta.h"

#include <QDir>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "platform/vb/AppPath.h"

namespace {

bool Es(const QString& t, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool Empieza(const QString& t, const char* prefijo) {
  return t.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// "ID" and the name after its prefix, less one final s.
QString Derivada(const QString& tabla, qsizetype desde, bool quitaS = true) {
  // The rest of the name keeps its letter case: V_TA_Rubros from 5 gives IDRubro. P_TA_Areas is
  // called with quitaS false and keeps its s, giving IDAreas.
  QString resto = tabla.mid(desde);
  if (quitaS && resto.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) resto.chop(1);
  return QStringLiteral("ID") + resto;
}

DefinicionTabla D(const char* d, const QString& k, const char* e = "") {
  return {QLatin1String(d), k, QLatin1String(e)};
}
DefinicionTabla D(const char* d, const char* k, const char* e = "") {
  return {QLatin1String(d), QLatin1String(k), QLatin1String(e)};
}

// The first matching rule wins, so whole names must stand before the prefix rules: TA_USUARIOS
// placed after "TA_" would get CODIGO as its key instead of NOMBRE. For the same reason "MA_CLI"
// and the other longer prefixes come before "MA_".
DefinicionTabla PorNombre(QString& t, const DefinicionTabla& llamador) {
  if (Es(t, {"vt_proveedores", "vt_clientes"})) return D("Razon_Social", "Codigo");
  if (Es(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
    // t is the caller's own variable, so the query built afterwards reads from VT_TA_Cpte.
    t = QStringLiteral("VT_TA_Cpte");
    return D("Descripcion", "Codigo");
  }
  if (Es(t, {"V_TA_PERCEPCION"})) return D("DESCRIPCION", "IDPERCEPCION");
  if (Es(t, {"V_TA_RETENCIONES"})) return D("DESCRIPCION", "IDRETENCION");
  if (Es(t, {"V_TA_UNIDADNEGOCIO"})) return D("DESCRIPCION", "CODIGO");
  if (Es(t, {"V_ta_PoliticaPrecios"})) return D("Descripcion", "codigo");
  if (Es(t, {"V_TA_CATEGORIAARTICULO"})) return D("DESCRIPCION", "idcategoria");
  if (Es(t, {"V_TA_Cajas"})) return D("DESCRIPCION", "IDCajas");
  if (Es(t, {"V_TA_TipoArticulo"})) return D("DESCRIPCION", "IDTIPO");
  if (Es(t, {"V_TA_CPRA_VTA"})) return D("DESCRIPCION", "IDCOND_CPRA_VTA");
  if (Es(t, {"V_TA_Tecnicos"})) return D("NOMBRE", Derivada(t, 5));
  if (Es(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tareas",
             "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO",
             "V_TA_ORIGEN"}))
    return D("DESCRIPCION", Derivada(t, 5));
  if (Es(t, {"P_MA_Empresas"})) return D("NombreEmpresa", Derivada(t, 5));
  if (Es(t, {"P_TA_Areas"})) return D("Descripcion", Derivada(t, 5, false));
  if (Es(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
             "P_TA_FormasDePago", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
             "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs",
             "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"}))
    return D("Descripcion", Derivada(t, 5));
  if (Es(t, {"P_SINDICATOS"})) return D("Descripcion", "IdSindicato");
  if (Es(t, {"P_TA_Funciones"})) return D("DESCRIPCION", Derivada(t, 5, false));
  if (Es(t, {"TA_TipoArticulo"})) return D("DESCRIPCION", "IDTIPO");
  if (Es(t, {"TA_CPRA_VTA"})) return D("DESCRIPCION", "IDCOND_CPRA_VTA");
  // These names start with TA_, so the cut falls at 3 and TA_Rubros gives IDRubro; the V_TA_ names
  // above are cut at 5.
  if (Es(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}))
    return D("DESCRIPCION",
             Derivada(t, t.indexOf(QLatin1String("TA_"), 0, Qt::CaseInsensitive) + 3));
  if (Es(t, {"P_MA_Clientes"})) return D("RAZON_SOCIAL", "IDCLIENTE");
  if (Es(t, {"TA_Cpte"})) return D("DESCRIPCION", "CODIGO", "DESCRIPCION");
  if (Es(t, {"V_TA_VENDEDORES"})) return D("NOMBRE", "idvendedor", "NOMBRE");
  if (Es(t, {"V_MA_ARTICULOS"})) return D("DESCRIPCION", Derivada(t, 5), "DESCRIPCION");
  if (Es(t, {"V_MV_COTIZAR"})) return D("COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES");
  if (Es(t, {"MA_ARTICULOS"})) return D("DESCRIPCION", Derivada(t, 3), "DESCRIPCION");
  if (Es(t, {"MA_MODELOS"})) return D("NOMBRE", "NOMBRE", "NOMBRE");
  // The description is put into the select list as it is, so it may name several columns: "select
  // APELLIDO, NOMBRES,CODIGO from MA_CHOFERES".
  if (Es(t, {"MA_CHOFERES"})) return D("APELLIDO, NOMBRES", "CODIGO", "NOMBRES");
  if (Es(t, {"MA_DESTINATARIOS"})) return D("NOMBRE", "CODIGO", "NOMBRE");
  if (Es(t, {"MA_VEHICULOS"})) return D("PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO");
  if (Es(t, {"MV_EJERCICIOS"})) return D("DESCRIPCION", "PERIODO", "DESCRIPCION");
  if (Es(t, {"TA_USUARIOS"})) return D("NOMBRE", "NOMBRE");
  // Catches the TA_ names that no rule above has taken.
  if (Empieza(t, "TA_")) return D("DESCRIPCION", "CODIGO", "DESCRIPCION");
  if (Empieza(t, "MA_PRO") || Empieza(t, "MA_VEN") || Empieza(t, "MA_TRA") ||
      Empieza(t, "MA_CON") || Empieza(t, "MA_AGE"))
    return D("Razon_Social", "Codigo", "Razon_Social");
  if (Empieza(t, "MA_CLI")) return D("Razon_Social", "Codigo", "Codigo_sucursal");
  if (Empieza(t, "MA_")) return D("Descripcion", "Codigo", "Descripcion");
  // A name written in brackets does not start with MA_, so it needs a rule that includes the
  // bracket.
  if (Empieza(t, "[MA_CA")) return D("nombre", "Codigo", "nombre");
  if (Empieza(t, "MV_PRO")) return D("ASUNTO", "ID", "ASUNTO");
  return llamador;
}

// The condition without its WHERE keyword, as the engine takes it.
QString SinWhere(const QString& where) {
  // "WHERE Activo=1" gives "Activo=1" and a lone WHERE gives an empty text. The character after
  // the word is tested so that a column such as WHERE_X is not cut; the size is tested first
  // because a lone WHERE has no such character.
  QString w = where.trimmed();
  if (w.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive) &&
      (w.size() == 5 || (!w[5].isLetterOrNumber() && w[5] != QLatin1Char('_'))))
    w = w.mid(5).trimmed();
  return w;
}

}  // namespace

DefinicionTabla DefinicionDeTabla(QString& tabla, const DefinicionTabla& delLlamador) {
  DefinicionTabla d = PorNombre(tabla, delLlamador);
  // The prefix rule "TA_" has already matched this name with CODIGO as key, so the exception has
  // to replace its result afterwards.
  if (tabla.compare(QLatin1String("ta_codigospostales"), Qt::CaseInsensitive) == 0)
    d = D("LOCALIDAD", "cp", "LOCALIDAD");
  return d;
}

void ConsultaTabla(QString& tabla, QString& campo_descripcion, QString& campo_devuelto,
                   QString& item, bool permite_sin_definicion, QString& where) {
  // The incoming columns are the fallback for a name without a rule. tabla may be renamed by this
  // call, so the queries below are built after it.
  const DefinicionTabla d = DefinicionDeTabla(tabla, {campo_descripcion, campo_devuelto, item});
  // The definition goes out at once, so a caller whose lookup is not run still receives the column
  // names.
  campo_descripcion = d.descripcion;
  campo_devuelto = d.clave;
  item = d.extra;
  Lib_ClsCons3& c = gConsulta();
  const bool mascaras =
      consultas::ExisteArchivo(QDir(vb::AppPath()).filePath(QStringLiteral("consultas.qdx")));
  if (mascaras) {
    QString clave = d.clave;
    if (tabla.compare(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive) == 0 ||
        tabla.compare(QLatin1String("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0)
      clave = QStringLiteral("CODIGO");
    // For TA_ZONAS with "WHERE Activo=1" this is "select DESCRIPCION,CODIGO from TA_ZONAS WHERE
    // Activo=1". where is appended unchanged and must bring its own keyword.
    const QString sentencia = QStringLiteral("select ") + d.descripcion + QLatin1Char(',') + clave +
                              QStringLiteral(" from ") + tabla + QLatin1Char(' ') + where;
    // Has to be set for every search, since Lib_ClsCons3 empties it when a lookup ends.
    c.CampoDevuelto = clave;
    // Appending is enough because the list is passed by pointer below and emptied at the end of
    // each search.
    if (!d.extra.isEmpty()) c.CmpsDevueltos.append(d.extra);
    // The engine takes the condition without its WHERE, so a mask without a condition of its
    // own does not put the word twice.
    QString condicion = SinWhere(where);
    c.ConsultaSearch(tabla, &c.CmpsDevueltos, QString(), nullptr, &condicion, sentencia);
    // An empty value means nothing was chosen, and both outputs are emptied so that the column
    // names set above are not taken for a choice.
    if (!c.ValorDevuelto.isEmpty()) {
      campo_devuelto = c.ValorDevuelto;
      if (c.Valores && !c.Valores->isEmpty()) item = c.Valores->first();
    } else {
      campo_devuelto.clear();
      item.clear();
    }
    return;
  }
  if (!permite_sin_definicion) return;
  // Without a description column all columns are shown, followed by the key.
  const QString descripcion =
      d.descripcion.trimmed().isEmpty() ? QStringLiteral(" * ") : d.descripcion;
  c.CampoDevuelto = d.clave;
  c.ConsultaSearch(QStringLiteral("select ") + descripcion + QLatin1Char(',') + d.clave +
                   QStringLiteral(" from ") + tabla + QLatin1Char(' ') + where);
  // Empty when the dialog was cancelled, as each search clears the previous value first. item
  // still holds the extra column's name here.
  campo_devuelto = c.ValorDevuelto;
}
