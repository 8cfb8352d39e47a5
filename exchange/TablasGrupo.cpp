/*
 * Decides from a table's name whether it is replicated, which columns form its key and which group
 * it belongs to. ObtieneCamposClave tries four sources in a fixed order and stops at the first
 * that decides: the exact names, keys derived from the name, prefix rules and the final list.
 * EsTablaReplicable depends on configuration read at each call, while the other two answers come
 * from the constant lists here. All three public questions first remove the "@ADMIN_" mark and
 * compare names without letter case.
 */
#include "exchange/TablasGrupo.h"

#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

#include <vector>

namespace exchange {

namespace {

// Names sharing a row share its keys.
struct Regla {
  std::vector<const char*> nombres;
  // Column names in key order, ready for SQL: one with a blank inside carries its own brackets, as
  // "[NUMERO ASIENTO]" does.
  std::vector<const char*> claves;
};

bool Igual(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool EnLista(const QString& t, const std::vector<const char*>& nombres) {
  for (const char* n : nombres)
    if (Igual(t, n)) return true;
  return false;
}

QStringList Lista(const std::vector<const char*>& claves) {
  QStringList r;
  for (const char* c : claves) r << QString::fromLatin1(c);
  return r;
}

// Exact names: the keys in order.
const Regla kExactas[] = {
    {{"V_TA_CategoriaArticulo"}, {"IdCategoria"}},
    {{"s_ta_equiv"}, {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
    {{"V_MA_ARTCATREL"}, {"IDARTICULO", "IDCATEGORIA"}},
    {{"V_TA_INTERODBC"}, {"Proveedor"}},
    {{"AC_VENTASDIARIA", "AC_VENTASMES"}, {"UNEGOCIO", "FECHA", "IDARTICULO"}},
    {{"ta_cai"}, {"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"}},
    {{"V_TA_Cpte"}, {"CODIGO", "TALONARIO"}},
    {{"V_TA_PERCEPCION"}, {"IDPERCEPCION"}},
    {{"V_TA_RETENCIONES"}, {"IDRETENCION"}},
    {{"V_ta_PoliticaPrecios"}, {"codigo"}},
    {{"V_TA_TarifaFlete"}, {"IdTarifaFlete"}},
    {{"V_TA_UnidadNegocio"}, {"Codigo"}},
    {{"V_TA_FAMILIAS"}, {"IdFamilia"}},
    {{"V_TA_FAMILIAS_USUARIOS"}, {"GrupoUser", "IdFamilia"}},
    {{"P_SINDICATOS"}, {"IdSindicato"}},
    {{"P_MA_Clientes"}, {"IDCLIENTE"}},
    {{"TA_Cpte"}, {"CODIGO", "DESCRIPCION"}},
    {{"MA_MODELOS"}, {"TIPO_REG", "NOMBRE", "SECUENCIA"}},
    {{"MA_CHOFERES"}, {"CODIGO", "NOMBRES"}},
    {{"MA_DESTINATARIOS"}, {"CODIGO", "NOMBRE"}},
    {{"MA_VEHICULOS"}, {"PATENTE", "MODELO"}},
    {{"MA_CONTACTOS_CUENTAS"}, {"IDCONTACTO", "CUENTA"}},
    {{"MA_CONTACTOS"}, {"IDCONTACTO"}},
    {{"MV_EJERCICIOS"}, {"PERIODO"}},
    {{"TA_USUARIOS"}, {"NOMBRE", "GRUPO"}},
    {{"MV_APLICACION"},
     {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN",
      "IDCOMPROBANTE_PRINT"}},
    {{"MV_ASIENTOS"},
     {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]",
      "MES_OPERATIVO"}},
    {{"MV_ASIENTOSCCOSTO"},
     {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO", "TIPO_REG"}},
    {{"MA_CUENTASCCOSTO"}, {"CODIGO", "CCOSTO"}},
    {{"MA_CUENTASCCOSTO_UNEG"}, {"CODIGO", "CCOSTO", "UNEGOCIO"}},
    {{"MA_CUENTAS_CCDIST"}, {"ID"}},
    {{"TA_REPORTES"}, {"NOMBRE"}},
};

// Exact names considered after the prefix rules.
const Regla kFinales[] = {
    {{"v_ta_input_compras"}, {"IdMotivoCpra", "CondIva"}},
    {{"v_ta_input_ventas"}, {"IdMotivoVta", "CondIva"}},
    {{"v_ta_colores"}, {"Color"}},
    {{"v_ta_ctrl_chequeras"}, {"idbanco", "Serie", "Talonario"}},
    {{"v_ta_cuentascomision"}, {"id"}},
    {{"v_ta_interfaces"}, {"nombre"}},
    {{"V_TA_Interfaces_Detalle"}, {"INTERFACE", "NOMBRE_CAMPO"}},
    {{"V_TA_Interfaces_asignacionCampos"},
     {"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"}},
    {{"V_TA_Interfaces_EquiSueldo"}, {"TIPO", "SECUENCIA"}},
    {{"V_TA_Interfaces_Equivalencia"}, {"INTERFACE", "CAMPO_ORIGEN", "CAMPO"}},
    {{"V_TA_INTERFACES_FILTROS"}, {"NOMBRE_INTERFACE", "CAMPO"}},
    {{"v_ta_vendedores", "v_ta_vendedorescm"}, {"idvendedor"}},
    {{"P_MA_FAMILIAR"}, {"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"}},
    {{"P_MA_LEGAJOS"}, {"IDEMPRESA", "LEGAJO"}},
    {{"V_MA_INSUMOS"}, {"IDARTICULO", "IDARTICULOINSUMO"}},
    {{"V_MA_PRECIOS"}, {"IDLISTA", "TipoLista", "IDARTICULO"}},
    {{"V_MA_PRECIOSCAB"}, {"IDLISTA", "TIPOLISTA"}},
    {{"V_MV_STATUS"}, {"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"}},
    {{"V_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
    {{"V_MV_CPTE_ELECTRONICOS"}, {"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"}},
    {{"V_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
    {{"V_MV_CPTEACCIONES"},
     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "SYSTEMUSER"}},
    {{"V_MV_CPTEDOC"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"}},
    {{"V_MV_CPTEENCOMISION"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"}},
    {{"V_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
    {{"V_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
    {{"V_MV_CPTETERCEROS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
    {{"C_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "CUENTA"}},
    {{"C_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
    {{"C_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
    {{"C_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
    {{"P_MV_CTROLHORARIOS"}, {"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"}},
    {{"P_MV_LIQUIDACIONES"}, {"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"}},
    {{"P_MV_LIQUIDACIONESCAB"}, {"EMPRESA", "NRO_LiQ", "LEGAJO"}},
    {{"V_MV_COMANDA"}, {"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"}},
    {{"V_MV_PRECIOSHIS"}, {"FECHAHORA", "IDARTICULO", "USUARIO"}},
    {{"ZX_ALMACEN"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
};

// Sub-rules of the "TA_" prefix.
const Regla kPrefijoTA[] = {
    {{"ta_configuracion"}, {"Clave"}},
    {{"ta_cotizacion"}, {"FECHA_HORA"}},
    {{"ta_config_form"}, {"Formulario", "Usuario", "TipoObjeto", "Nombre"}},
    {{"TA_CONFIG_IMP_CPTE"}, {"tc", "letra", "usuario"}},
    {{"TA_LOGOS"}, {"IDLOGO"}},
    {{"ta_cuentasiva"}, {"CFI_IVARI"}},
    {{"ta_menu"}, {"Menu", "Clave"}},
    {{"TA_RANGOS_DATOS_ADIC"}, {"DESCRIPCION"}},
    {{"TA_TAREAS"}, {"USUARIO", "SISTEMA", "TAREA"}},
    {{"TA_VISTAS"}, {"Nombre", "Campo", "TipoVista"}},
    {{"TA_MONEDAS_BILLETE"}, {"CUENTA", "DENOMINACION"}},
};

// Consulted for names starting with "MA_CUE" that the exact list has not already decided; one
// missing here gets CODIGO. MA_CUENTASCCOSTO, for example, never arrives, as its exact rule
// answers first.
const Regla kPrefijoMACUE[] = {
    {{"MA_CUENTAS_USUARIOS"}, {"GrupoUser", "Cuenta"}},
    {{"MA_CUENTAS"}, {"codigo"}},
    {{"MA_CUENTASSUC"}, {"CODIGO", "SUCURSAL"}},
    {{"MA_CUENTAS_AUTOCPTES"}, {"CUENTA", "SUCURSALCUENTA"}},
    {{"MA_CUENTAS_SALDOS"}, {"CUENTA", "IDVENDEDOR"}},
};

// Consulted for "MA_" names that none of the six-letter stems in ClavePorPrefijo has taken. A name
// missing here gets Codigo, so a new table with another key needs its own row.
const Regla kPrefijoMAOtros[] = {
    {{"MA_ClavePIN"}, {"CUENTA", "MOTIVO", "FECHASOLICITUD"}},
    {{"MA_SUBDIARIOSCOMPROBANTES"}, {"SUBDIARIO", "TC"}},
    {{"MA_CALENDARIO"}, {"FECHA"}},
    {{"MA_CASH_CONTROL", "MA_CASH-DETALLE", "MA_CASH_PROYECTADO", "MA_CASH_CTAS_PRINCIPALES"},
     {"ID"}},
    {{"MA_CASH-GRUPO"}, {"CODIGO_CASH"}},
};

template <std::size_t N>
bool Busca(const Regla (&reglas)[N], const QString& t, QStringList& claves) {
  // The first row that lists the name wins, and claves is left untouched when none does. Callers
  // rely on that to put their default in afterwards.
  for (const Regla& r : reglas)
    if (EnLista(t, r.nombres)) {
      claves = Lista(r.claves);
      return true;
    }
  return false;
}

// Names whose first key comes from the name itself: "ID" and the part after the prefix.
bool ClaveDelNombre(const QString& t, QStringList& claves) {
  static const std::vector<const char*> vta = {
      "V_TA_Cajas",       "V_TA_Bancos",   "V_TA_MotivoVta", "V_TA_MotivoCpra",   "V_TA_Deposito",
      "V_TA_Tecnicos",    "V_TA_Tareas",   "V_TA_Unidad",    "V_TA_TipoArticulo", "V_TA_Rubros",
      "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO",      "V_TA_ORIGEN"};
  static const std::vector<const char*> personal = {
      "P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion",   "P_TA_CentroMedico",
      "P_TA_FormasDePago", "P_MA_Empresas",      "P_TA_ZONARESIDENCIA",   "P_TA_ObraSocial",
      "P_TA_MotivoEgreso", "P_TA_Grupos",        "P_TA_EstadoBusqueda",   "P_TA_Areas",
      "P_TA_IDIOMAS",      "P_TA_TITULOs",       "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco",
      "P_TA_EstadoCivil",  "P_TA_Funciones"};
  static const std::vector<const char*> ta = {"TA_Categoria", "TA_Deposito", "TA_MotivoStock",
                                              "TA_TipoArticulo", "TA_Rubros"};
  // The number of characters to drop from the front: 5 for names such as "V_TA_" or "P_MA_", 3 for
  // "TA_" or "MA_". Zero means the name is in none of the lists, and the later rules have to
  // decide.
  int prefijo = 0;
  if (EnLista(t, vta) || Igual(t, "V_MA_ARTICULOS"))
    prefijo = 5;
  else if (EnLista(t, personal))
    prefijo = 5;
  else if (EnLista(t, ta) || Igual(t, "MA_ARTICULOS"))
    prefijo = 3;
  if (prefijo == 0) return false;
  // This and the next case must come before the general rule, which would make IDCPRA_VTA and
  // IDTipoArticulo out of these names.
  if (Igual(t, "V_TA_CPRA_VTA")) {
    claves = {QStringLiteral("IDCOND_CPRA_VTA")};
    return true;
  }
  if (Igual(t, "V_TA_TipoArticulo") || Igual(t, "TA_TipoArticulo")) {
    claves = {QStringLiteral("IDTIPO")};
    return true;
  }
  // "V_TA_Bancos" loses its prefix and its final S and gives IDBanco. The letter case of the key
  // is that of the name passed in, so "v_ta_bancos" gives IDbanco.
  QString parte = t.mid(prefijo);
  // These three keep their final S: the key of V_TA_Cajas is IDCajas.
  const bool guardaS =
      Igual(t, "V_TA_Cajas") || Igual(t, "P_TA_Areas") || Igual(t, "P_TA_Funciones");
  if (!guardaS && parte.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) parte.chop(1);
  claves = {QStringLiteral("ID") + parte};
  // The one name here with a second key: MA_ARTICULOS gives IDARTICULO and DESCRIPCION.
  if (Igual(t, "MA_ARTICULOS")) claves << QStringLiteral("DESCRIPCION");
  return true;
}

// The prefix rules; true when one of them decided (the keys may stay empty).
bool ClavePorPrefijo(const QString& t, QStringList& claves) {
  // Upper case lets the plain comparisons below work whatever the spelling of the name.
  const QString tres = t.left(3).toUpper();
  const QString seis = t.left(6).toUpper();
  if (tres == QLatin1String("TA_")) {
    // The list holds the exceptions; any other "TA_" table is keyed by CODIGO. Those in kExactas
    // or the derived names, such as TA_USUARIOS or TA_Rubros, were answered before this point.
    if (!Busca(kPrefijoTA, t, claves)) claves = {QStringLiteral("CODIGO")};
    return true;
  }
  if (tres == QLatin1String("MA_")) {
    // The stem stands for a whole family: MA_PROVEEDORES begins with "MA_PRO" and gets Codigo and
    // Razon_Social. The stems come before the list of other names, so a row there that begins with
    // one of them would never be reached.
    if (EnLista(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_AGE"}))
      claves = Lista({"Codigo", "Razon_Social"});
    else if (seis == QLatin1String("MA_CLI"))
      claves = Lista({"Codigo", "Codigo_sucursal"});
    else if (seis == QLatin1String("MA_CON"))
      claves = {QStringLiteral("id")};
    else if (seis == QLatin1String("MA_CUE")) {
      if (!Busca(kPrefijoMACUE, t, claves)) claves = {QStringLiteral("CODIGO")};
    } else if (seis == QLatin1String("MA_EST"))
      claves = {QStringLiteral("ID")};
    else if (!Busca(kPrefijoMAOtros, t, claves))
      claves = {QStringLiteral("Codigo")};
    return true;
  }
  // A name passed with its bracket counts the bracket among its characters, so its stem is
  // "[MA_CA". Other names starting with "[MA" return true with no keys.
  if (tres == QLatin1String("[MA")) {
    if (seis == QLatin1String("[MA_CA")) claves = Lista({"Codigo", "nombre"});
    return true;
  }
  // Stems outside these two also end the search with the keys empty, so a new "MV_" table needs a
  // row in kExactas, not in kFinales.
  if (tres == QLatin1String("MV_")) {
    if (seis == QLatin1String("MV_PRO"))
      claves = Lista({"ID", "ASUNTO"});
    else if (seis == QLatin1String("MV_AGE"))
      claves = {QStringLiteral("ID")};
    return true;
  }
  return false;
}

}  // namespace

// Removes the mark wherever it stands: "@ADMIN_MA_CUENTAS" becomes "MA_CUENTAS".
QString SinMarcaAdmin(const QString& tabla) {
  QString t = tabla;
  return t.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

// Works by stages whose order matters: the general switch, the configured list, the two tables
// added regardless of it, and last a veto for the accounts tables.
bool EsTablaReplicable(const QString& tabla) {
  const QString t = SinMarcaAdmin(tabla);
  QString lista;
  Cfg(QStringLiteral("GRP_Tablas"), lista);
  // Only an exact "0" lets replication go on; an empty or different value stops it for all tables,
  // those added further down included.
  if (Cfg(QStringLiteral("GRP_Deshabilitado")) != QLatin1String("0")) return false;
  bool r = false;
  if (!lista.trimmed().isEmpty()) {
    // Names are searched between bars, so that MA_CUENTAS is not found inside MA_CUENTASADIC. The
    // opening bar is added if absent, but the closing one has to be in the setting:
    // "TA_MENU|MA_CUENTAS|" matches both names.
    if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
    // The V_MV_STATUS and V_MV_CPTE tests look for a part of the name, so V_MV_CPTEINSUMOS passes
    // too. They need no entry of their own, just a list that is not blank.
    r = lista.contains(QLatin1Char('|') + t + QLatin1Char('|'), Qt::CaseInsensitive) ||
        t.contains(QLatin1String("V_MV_STATUS"), Qt::CaseInsensitive) ||
        t.contains(QLatin1String("V_MV_CPTE"), Qt::CaseInsensitive);
  }
  // These two are replicated even with a blank list.
  if (Igual(t, "ma_contactos_cuentas") || Igual(t, "ma_cuentas_servicios")) r = true;
  // This can only turn the answer to false. With checks "110", a gParametroAdicional of "1" reads
  // the first mark, "1", and changes nothing; any other value reads the third, "0", and refuses
  // the table. Fewer than three marks leave a null character, which refuses nothing.
  if (Igual(t, "MA_CUENTAS") || Igual(t, "MA_CUENTASADIC")) {
    const QString checks = Cfg(QStringLiteral("GRP_CHECKS")).trimmed();
    if (!checks.isEmpty()) {
      const bool modo1 = gParametroAdicional == QLatin1String("1");
      const QChar marca = modo1 ? checks.at(0) : (checks.size() >= 3 ? checks.at(2) : QChar());
      if (marca == QLatin1Char('0')) r = false;
    }
  }
  return r;
}

// An empty list means that no key is known for the table. The order of the searches is part of the
// result: TA_Cpte gets CODIGO and DESCRIPCION from the exact names, where the "TA_" prefix would
// give CODIGO alone, and TA_Rubros gets IDRubro from its name for the same reason.
QStringList ObtieneCamposClave(const QString& tabla) {
  const QString t = SinMarcaAdmin(tabla);
  QStringList claves;
  if (Busca(kExactas, t, claves)) return claves;
  if (ClaveDelNombre(t, claves)) return claves;
  if (ClavePorPrefijo(t, claves)) return claves;
  // Reached by names outside the "TA_", "MA_", "[MA" and "MV_" prefixes, such as those starting
  // with "V_MV_" or "P_MA_". When nothing matches, claves is returned empty.
  Busca(kFinales, t, claves);
  return claves;
}

// Whole names are compared here, with no prefix rule: a table not listed belongs to Ninguno even
// if its relatives have a group. V_MA_PRECIOS is in Precios, for instance, but V_MV_PRECIOSHIS is
// in none.
GrupoTpv GrupoDeTabla(const QString& tabla) {
  const QString t = SinMarcaAdmin(tabla);
  if (EnLista(t, {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"}))
    return GrupoTpv::Articulos;
  if (EnLista(t, {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"}))
    return GrupoTpv::Precios;
  if (EnLista(t, {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CUENTASADIC", "MA_CLAVEPIN"}))
    return GrupoTpv::Cuentas;
  if (EnLista(t, {"TA_CCOSTO",       "TA_CONDIVA",     "TA_CUENTASIVA",      "TA_ESTADOS",
                  "TA_MONEDAS",      "TA_PAISES",      "TA_TAREAS",          "TA_TIPODOCUMENTO",
                  "TA_TIPOVEHICULO", "TA_USUARIOS",    "V_TA_BANCOS",        "V_TA_CAJAS",
                  "V_TA_CATEGORIA",  "V_TA_COLORES",   "V_TA_CPRA_VTA",      "V_TA_CPRA_VTADIAS",
                  "V_TA_DEPOSITO",   "V_TA_FAMILIAS",  "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
                  "V_TA_MOTIVOCPRA", "V_TA_MOTIVOVTA", "V_TA_MOTIVOSTOCK",   "V_TA_PERCEPCION",
                  "V_TA_ORIGEN",     "V_TA_RUBROS",    "V_TA_STATUS",        "V_TA_TAREAS",
                  "V_TA_TECNICOS",   "V_TA_UNIDAD",    "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}))
    return GrupoTpv::Tablas;
  if (Igual(t, "TA_CONFIGURACION")) return GrupoTpv::Configuracion;
  return GrupoTpv::Ninguno;
}

}  // namespace exchange
