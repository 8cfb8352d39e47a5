/*
 * Maps a lookup name to the table, columns, condition and flags of its search. DefinicionPorNombre
 * runs two stages over one DefinicionBusqueda: etapaUno goes by the name, first through exact
 * lists and then through prefixes, and etapaDos goes by the table the first stage left behind. The
 * first rule that matches ends the first stage, so an exact name has to be tried before a prefix
 * that would also accept it. The second stage can rename the table, replace the columns, add a
 * condition or make available a name the first one did not know.
 */
#include "ui/codelookup/DefinicionBusqueda.h"

#include "platform/tsql/Tokenizer.h"

#include <QStringList>

namespace {

bool es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool esAlguno(const QString& a, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (es(a, n)) return true;
  return false;
}

// "ID" and the part of the name from position desde (0-based), written as in TB, less one
// final "S" when dropS.
QString columnaDerivada(const QString& TB, int desde, bool dropS = true) {
  // "V_TA_Rubros" from position 5 leaves "Rubros" and gives "IDRubro"; "V_TA_Deposito" has no
  // final S to lose and gives "IDDeposito".
  QString parte = TB.mid(desde);
  if (dropS && parte.endsWith(u'S', Qt::CaseInsensitive)) parte.chop(1);
  return QStringLiteral("ID") + parte;
}

void columnas(DefinicionBusqueda& d, const QString& descripcion, const QString& codigo) {
  d.CampoDescripcion = descripcion;
  d.CampoCodigo = codigo;
}

QString descripcionVehiculo() {
  // Several columns shown as one description, each Null read as empty.
  return QStringLiteral(
      "(ISNULL(PATENTE,'') + ' ' + ISNULL(TIPO_VEHICULO,'') + ' ' + ISNULL(MARCA,'') + ' ' + "
      "ISNULL(MODELO,'') + ' ' + ISNULL(TIPO,''))");
}

QString telefonos(const QString& cuenta) {
  // Counts the digits as the length less the length without them: "4555-1234" is 9 long and 1
  // without digits, so it has 8 and passes the minimum of 6. Numbers containing letters are left
  // out.
  const QString cond = QStringLiteral(
      "TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND "
      "(LEN(TELEFONO) - LEN(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
      "REPLACE(REPLACE(TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',''),'6',''),'7',''),"
      "'8',''),'9',''))) >= 6");
  // The result takes the place of a table name after FROM, hence the alias X and the account
  // written as a quoted literal instead of a marker. Both values go in one arg() call, so a "%1"
  // inside the account is not expanded again. A blank name becomes Null through NULLIF, and the "
  // - " before it disappears with it.
  return QStringLiteral(
             "(SELECT CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), "
             "'')) AS TELEFONO FROM VT_CLIENTES WHERE %1 UNION SELECT DISTINCT IDCOMPROBANTE AS "
             "CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(NOMBRE)), ''), '')) AS "
             "TELEFONO FROM V_MV_CPTE WHERE CUENTA = %2 AND %1) AS X")
      .arg(cond, tsql::quoteLiteral(cuenta.trimmed()));
}

// Rules of the plain reference tables named V_TA_...: description DESCRIPCION (NOMBRE for
// the technicians), code derived from the name unless it has its own.
bool tablaVta(const QString& TB, DefinicionBusqueda& d) {
  if (!esAlguno(
          TB, {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA", "V_TA_MotivoStock",
               "V_TA_Rubros", "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_Tareas", "V_TA_Tecnicos",
               "V_TA_Deposito", "V_TA_MotivoCpra", "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"}))
    return false;
  const QString desc =
      es(TB, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION");
  QString cod = columnaDerivada(TB, 5);
  // The derived codes would be "IDCPRA_VTA", "IDTipoArticulo" and "IDCaja", so these three names
  // overwrite them.
  if (es(TB, "V_TA_CPRA_VTA")) cod = QStringLiteral("IDCOND_CPRA_VTA");
  if (es(TB, "V_TA_TipoArticulo")) cod = QStringLiteral("IDTIPO");
  if (es(TB, "V_TA_Cajas")) cod = QStringLiteral("IDCajas");
  columnas(d, desc, cod);
  return true;
}

bool tablaPersonal(const QString& TB, DefinicionBusqueda& d) {
  if (!esAlguno(TB, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs",
                     "P_TA_IDIOMAS", "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos",
                     "P_TA_MotivoEgreso", "P_TA_ObraSocial", "P_TA_ZONARESIDENCIA", "P_MA_Empresas",
                     "P_TA_FormasDePago", "P_TA_CentroMedico", "P_TA_Categorizacion",
                     "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"}))
    return false;
  // P_TA_Areas keeps its final S and gives "IDAreas", while "P_TA_TITULOs" gives "IDTITULO".
  columnas(
      d, es(TB, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
      columnaDerivada(TB, 5, !es(TB, "P_TA_Areas")));
  return true;
}

bool tablaTa(const QString& TB, DefinicionBusqueda& d) {
  if (!esAlguno(TB,
                {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"}))
    return false;
  // The prefix here has three characters, so "TA_Rubros" is cut from position 3 and gives
  // "IDRubro".
  columnas(d, QStringLiteral("DESCRIPCION"),
           es(TB, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : columnaDerivada(TB, 3));
  return true;
}

// One rule: names that share a pair of columns. The initializer_list does not own its strings'
// array; brace-initialising the rows directly in a static table is what keeps that array alive.
struct Fija {
  std::initializer_list<const char*> nombres;
  const char* descripcion;
  const char* codigo;
};

// The named lookups with columns of their own, in the order their rules are tried.
bool tablaFija(const QString& TB, DefinicionBusqueda& d, int tramo) {
  // tramo selects which table is tried: etapaUno asks for 0 before the other exact lists, 1 after
  // tablaPersonal and 2 after tablaTa.
  static const Fija antes[] = {
      {{"vt_clientes", "vt_proveedores"}, "Razon_Social", "Codigo"},
      {{"VT_CLIENTES_TEL"}, "TELEFONO", "CODIGO"},
      {{"V_TA_Cpte", "TA_COMPROBANTES"}, "Descripcion", "Codigo"},
      {{"V_TA_PERCEPCION"}, "DESCRIPCION", "IDPERCEPCION"},
      {{"V_TA_RETENCIONES"}, "DESCRIPCION", "IDRETENCION"},
      {{"V_TA_UNIDADNEGOCIO"}, "DESCRIPCION", "CODIGO"},
      {{"V_ta_PoliticaPrecios"}, "Descripcion", "codigo"},
      {{"V_TA_CATEGORIAARTICULO"}, "DESCRIPCION", "idcategoria"},
  };
  static const Fija despues[] = {
      {{"P_SINDICATOS"}, "Descripcion", "IdSindicato"},
      {{"P_TA_Funciones"}, "DESCRIPCION", "IDFunciones"},
  };
  // MA_VEHICULOS has an empty description here because its expression joins several columns;
  // etapaUno fills it in once the rule has matched.
  static const Fija luego[] = {
      {{"P_MA_Clientes"}, "RAZON_SOCIAL", "IDCLIENTE"},
      {{"TA_Cpte"}, "DESCRIPCION", "CODIGO"},
      {{"V_MA_MANTENIMIENTOS"}, "DESCRIPCION", "CODIGO"},
      {{"V_TA_VENDEDORES"}, "NOMBRE", "idvendedor"},
      {{"V_MA_ARTICULOS"}, "DESCRIPCION", "IDARTICULO"},
      {{"V_MV_COTIZAR"}, "COT_OBSERVACIONES", "IDARTICULO"},
      {{"MA_ARTICULOS"}, "DESCRIPCION", "IDARTICULO"},
      {{"MA_MODELOS"}, "NOMBRE", "NOMBRE"},
      {{"MA_CHOFERES"}, "APELLIDO", "CODIGO"},
      {{"MA_DESTINATARIOS"}, "NOMBRE", "CODIGO"},
      {{"MA_VEHICULOS"}, "", "PATENTE"},
      {{"MV_EJERCICIOS"}, "DESCRIPCION", "PERIODO"},
      {{"TA_USUARIOS"}, "NOMBRE", "NOMBRE"},
  };
  // Generic because the three tables are arrays of different lengths, and so of different types.
  const auto aplica = [&](const auto& tabla) {
    for (const Fija& f : tabla)
      if (esAlguno(TB, f.nombres)) {
        columnas(d, QString::fromLatin1(f.descripcion), QString::fromLatin1(f.codigo));
        return true;
      }
    return false;
  };
  if (tramo == 0) return aplica(antes);
  if (tramo == 1) return aplica(despues);
  return aplica(luego);
}

// The rules by prefix, after the named ones.
bool porPrefijo(const QString& TB, DefinicionBusqueda& d) {
  const QString up = TB.toUpper();
  // The second test accepts a four-character prefix before "TA_", as in "FIS_TA_COMPROBANTES_1".
  // That name loses "FIS_" and then "_1", and searches TA_COMPROBANTES.
  if (up.startsWith(QLatin1String("TA_")) || up.mid(4, 3) == QLatin1String("TA_")) {
    QString t = d.Tabla;
    if (t.startsWith(QLatin1String("FIS_"), Qt::CaseInsensitive)) t = t.mid(4);
    if (es(t, "TA_COMPROBANTES_1")) t = QStringLiteral("TA_COMPROBANTES");
    d.Tabla = t;
    columnas(d, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    return true;
  }
  if (up.startsWith(QLatin1String("MA_"))) {
    // Compared with the first six characters in upper case, so new entries must be six capitals
    // long. MA_CONTACTOS also matches, through "MA_CON", but etapaDos replaces its columns.
    static const QStringList razon = {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE", "MA_CLI"};
    columnas(
        d,
        razon.contains(up.left(6)) ? QStringLiteral("Razon_Social") : QStringLiteral("Descripcion"),
        QStringLiteral("Codigo"));
    return true;
  }
  // "[MA..." and "MV_..." have columns of their own only for "[MA_CA" and "MV_PRO"; the
  // others would run a query without columns, so they get no lookup.
  if (up.startsWith(QLatin1String("[MA"))) {
    if (up.left(6) != QLatin1String("[MA_CA")) return false;
    columnas(d, QStringLiteral("nombre"), QStringLiteral("Codigo"));
    return true;
  }
  if (up.startsWith(QLatin1String("MV_"))) {
    if (up.left(6) != QLatin1String("MV_PRO")) return false;
    columnas(d, QStringLiteral("ASUNTO"), QStringLiteral("ID"));
    return true;
  }
  return false;
}

bool etapaUno(const QString& TB, const QString& cuenta, DefinicionBusqueda& d) {
  if (tablaFija(TB, d, 0)) {
    // The phone lookup's name is replaced by a subquery, so no table rule of etapaDos matches it
    // and it gets no extra condition.
    if (es(TB, "VT_CLIENTES_TEL")) d.Tabla = telefonos(cuenta);
    return true;
  }
  // The || stops at the first list that accepts the name, so later lists cannot overwrite the
  // columns already set.
  if (tablaVta(TB, d) || tablaPersonal(TB, d) || tablaFija(TB, d, 1) || tablaTa(TB, d)) return true;
  if (tablaFija(TB, d, 2)) {
    if (es(TB, "MA_VEHICULOS")) d.CampoDescripcion = descripcionVehiculo();
    d.esArticulos = es(TB, "V_MA_ARTICULOS");
    return true;
  }
  if (porPrefijo(TB, d)) return true;
  // SERIE, MPAGO and, below, TC are names of lookups; the table to search is set here.
  if (esAlguno(TB, {"SERIE", "MPAGO"})) {
    d.Tabla = QStringLiteral("VT_MP_PAGOS");
    columnas(d, QStringLiteral("Descripcion"), QStringLiteral("CodigoOpcional"));
    return true;
  }
  if (es(TB, "TC")) {
    d.Tabla = QStringLiteral("TA_COMPROBANTES");
    columnas(d, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    return true;
  }
  if (es(TB, "V_TA_MOTIVOS")) {
    columnas(d, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    return true;
  }
  if (es(TB, "FECHA")) {
    // Table and columns are of no use to a calendar, so the columns stay empty.
    d.calendario = true;
    return true;
  }
  return false;
}

void etapaDos(DefinicionBusqueda& d) {
  // A reference to the field, so it changes when a branch renames the table; the else-if chain
  // makes no further comparison after that.
  const QString& t = d.Tabla;
  if (es(t, "MA_CUENTAS_CAJAYBANCO")) {
    d.Tabla = QStringLiteral("MA_CUENTAS");
    // Conditions follow the parenthesised LIKE pair and a blank in the query, so they start with
    // "and" and need no blank of their own.
    d.CondicionExtra = QStringLiteral(
        "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
    d.disponible = true;
  } else if (es(t, "MA_CUENTAS")) {
    d.CondicionExtra = QStringLiteral(" and Dada_De_Baja = 0 ");
    d.disponible = true;
  } else if (es(t, "MA_CUENTAS/SOLOIMPUTABLES")) {
    d.Tabla = QStringLiteral("MA_CUENTAS");
    d.CondicionExtra = QStringLiteral(
        " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' "
        "OR MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND "
        "Dada_De_Baja = 0 ");
    d.disponible = true;
  } else if (es(t, "VT_PROVEEDORES") || es(t, "VT_CLIENTES")) {
    d.CondicionExtra = QStringLiteral("and Dada_De_Baja = 0");
    // Availability is not touched here because the first stage already granted it to both names.
    d.restringeVendedor = true;
  } else if (es(t, "V_MA_ARTICULOS") || es(t, "VT_MA_ARTICULOS")) {
    d.CondicionExtra = QStringLiteral("and SUSPENDIDO = 0");
    // The view of the articles has no rule of its own by name: the master's columns.
    if (d.CampoCodigo.isEmpty())
      columnas(d, QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
    d.disponible = true;
  } else if (es(t, "MA_CONTACTOS")) {
    // Replaces the Razon_Social and Codigo that the "MA_" prefix rule had set.
    columnas(d, QStringLiteral("Nombre_y_Apellido"), QStringLiteral("IdContacto"));
    d.disponible = true;
  } else if (es(t, "V_TA_FAMILIAS")) {
    // The prefix rules do not accept "V_TA_", so this name arrives without columns and not yet
    // available.
    columnas(d, QStringLiteral("DESCRIPCION"), QStringLiteral("IDFAMILIA"));
    d.disponible = true;
  }
}

}  // namespace

DefinicionBusqueda DefinicionPorNombre(const QString& TB, const QString& cuenta) {
  DefinicionBusqueda d;
  d.Tabla = TB.trimmed();
  // Assigned before etapaDos, which only ever raises the flag; in the opposite order this result
  // would wipe out what the second stage had granted.
  d.disponible = etapaUno(TB, cuenta, d);
  etapaDos(d);
  return d;
}

QString NombreTablaParaUsuario(const QString& tabla) {
  QString t = tabla;
  // Longer prefixes go first: removing "ta_" from "V_TA_Deposito" before "v_ta_" would leave
  // "V_Deposito". remove() acts on the text wherever it occurs, so "P_TA_Areas" becomes "P_Areas".
  for (const char* p : {"v_ta_", "v_ma_", "ta_", "ma_"})
    t.remove(QLatin1String(p), Qt::CaseInsensitive);
  return t;
}
