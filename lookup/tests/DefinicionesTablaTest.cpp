

/*
 * Checks how a table's name becomes a lookup: DefinicionDeTabla gives its description, key and
 * extra columns, and ConsultaTabla builds the statement, shows the list and hands back the chosen
 * key. The statements run on the demo database with a PresentadorPrueba in place of the dialog, so
 * a wrong column name shows up as an error on the connection. Runs with and without the mask file
 * are both covered, because the columns shown can come from either source.
 */
#include "lookup/Def_QConsulta.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ModMascaras.h"
#include "lookup/ValidaMascara.h"
#include "lookup/tests/BaseConsultas.h"
#include "lookup/tests/PresentadorPrueba.h"

class DefinicionesTabla : public BaseConsultasSinVentanas {};

TEST_F(DefinicionesTabla, NamesGiveTheirColumns) {
  // comoQueda is the name after the call, which takes it by reference and may rewrite it:
  // V_TA_Cpte becomes VT_TA_Cpte, while the other names keep even their case. The key cannot be
  // told from the name alone: V_TA_Cajas gives IDCajas, but P_TA_Grupos gives IDGrupo.
  struct Caso {
    const char* tabla;
    const char* comoQueda;
    const char* descripcion;
    const char* clave;
    const char* extra;
  } casos[] = {
      {"V_TA_Cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
      {"v_ta_origen", "v_ta_origen", "DESCRIPCION", "IDorigen", ""},
      {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
      {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
      {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
      {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
      {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
      {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
      {"TA_ZONAS", "TA_ZONAS", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
      {"MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
      {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
      {"MV_OTRO", "MV_OTRO", "a", "b", "c"},
      {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
      {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
  };
  for (const Caso& c : casos) {
    QString t = QLatin1String(c.tabla);
    // The columns a, b and c are the fallback for a table without a definition: MV_OTRO takes them
    // as description, key and extra, in that order. The defined tables must ignore them.
    const DefinicionTabla d =
        DefinicionDeTabla(t, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(t, QLatin1String(c.comoQueda));
    EXPECT_EQ(d.descripcion, QLatin1String(c.descripcion)) << c.tabla;
    EXPECT_EQ(d.clave, QLatin1String(c.clave)) << c.tabla;
    EXPECT_EQ(d.extra, QLatin1String(c.extra)) << c.tabla;
  }
}

// Every defined table of the demo database, with and without the mask file: the statement
// built runs, and the chosen key comes back.
TEST_F(DefinicionesTabla, EveryStatementBuiltForTheDemoTablesRuns) {
  const char* tablas[] = {"vt_proveedores",
                          "vt_clientes",
                          "V_TA_Cpte",
                          "TA_COMPROBANTES",
                          "V_TA_PERCEPCION",
                          "V_TA_RETENCIONES",
                          "V_TA_UNIDADNEGOCIO",
                          "V_ta_PoliticaPrecios",
                          "V_TA_CATEGORIAARTICULO",
                          "V_TA_Cajas",
                          "V_TA_Bancos",
                          "V_TA_MotivoVta",
                          "V_TA_MotivoCpra",
                          "V_TA_Deposito",
                          "V_TA_Tecnicos",
                          "V_TA_Tareas",
                          "V_TA_Unidad",
                          "V_TA_TipoArticulo",
                          "V_TA_Rubros",
                          "V_TA_MotivoStock",
                          "V_TA_CPRA_VTA",
                          "V_TA_CATEGORIA",
                          "V_TA_DESTINO",
                          "V_TA_ORIGEN",
                          "P_TA_NIVELESTUDIO",
                          "P_TA_CONOCIMIENTOS",
                          "P_TA_Categorizacion",
                          "P_TA_CentroMedico",
                          "P_TA_FormasDePago",
                          "P_MA_Empresas",
                          "P_TA_ZONARESIDENCIA",
                          "P_TA_ObraSocial",
                          "P_TA_MotivoEgreso",
                          "P_TA_Grupos",
                          "P_TA_EstadoBusqueda",
                          "P_TA_Areas",
                          "P_TA_IDIOMAS",
                          "P_TA_TITULOs",
                          "P_TA_ESTADOPOSTULANTE",
                          "P_TA_Parentesco",
                          "P_TA_EstadoCivil",
                          "P_SINDICATOS",
                          "P_TA_Funciones",
                          "TA_Categoria",
                          "TA_Deposito",
                          "TA_MotivoStock",
                          "TA_TipoArticulo",
                          "TA_Rubros",
                          "TA_CPRA_VTA",
                          "P_MA_Clientes",
                          "TA_Cpte",
                          "V_TA_VENDEDORES",
                          "V_MA_ARTICULOS",
                          "V_MV_COTIZAR",
                          "MA_ARTICULOS",
                          "MA_MODELOS",
                          "MA_CHOFERES",
                          "MA_DESTINATARIOS",
                          "MA_VEHICULOS",
                          "MV_EJERCICIOS",
                          "TA_USUARIOS",
                          "TA_ZONAS",
                          "TA_PAISES",
                          "MA_PROVEEDORES",
                          "MA_CONTACTOS",
                          "MA_CLIENTES",
                          "MA_CUENTAS",
                          "ta_codigospostales"};
  // The round without masks has to come first, since the file stays in the folder once it is
  // written.
  for (bool conMascaras : {false, true}) {
    if (conMascaras) GeneraMascarasDefault(rutaMascaras());
    for (const char* nombre : tablas) {
      p_->sentencias.clear();
      // Declared anew for each table: ConsultaTabla gets them by reference, and a key or condition
      // left from one table must not reach the next.
      QString tabla = QLatin1String(nombre), descripcion, devuelto, item, where;
      ConsultaTabla(tabla, descripcion, devuelto, item, true, where);
      // Exactly one statement must have been sent; with none, the error check below would pass
      // without proving a thing.
      ASSERT_EQ(p_->sentencias.size(), 1) << nombre;
      // a statement the database refused leaves its error on the connection
      ASSERT_EQ(gDB().gCnn->Errors().Count(), 0)
          << nombre << ": " << p_->sentencias[0].toStdString();
    }
  }
}

TEST_F(DefinicionesTabla, AWhereWithItsKeywordIsNotDoubledByTheEngine) {
  GeneraMascarasDefault(rutaMascaras());
  QString tabla = QStringLiteral("V_TA_Cpra_Vta"), d, k, i;
  // The caller's text already brings its WHERE, so the engine must not put another before it:
  // WHERE WHERE is a syntax error. Counting the word, without regard to case, leaves the rest of
  // the statement free to change.
  QString where = QStringLiteral(" WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS NULL)");
  ConsultaTabla(tabla, d, k, i, true, where);
  ASSERT_EQ(p_->sentencias.size(), 1);
  EXPECT_EQ(p_->sentencias[0].count(QStringLiteral("WHERE"), Qt::CaseInsensitive), 1)
      << p_->sentencias[0].toStdString();
}

TEST_F(DefinicionesTabla, TheChosenKeyComesBackAndACancelGivesEmptyTexts) {
  GeneraMascarasDefault(rutaMascaras());
  QString tabla = QStringLiteral("V_TA_VENDEDORES"), d, k, i, w;
  // Acts as an operator who leaves the list without choosing, so both the key and the item must
  // come back empty.
  p_->lista = [](ListaConsulta& l) { l.Cancelar(); };
  ConsultaTabla(tabla, d, k, i, true, w);
  EXPECT_TRUE(k.isEmpty());
  EXPECT_TRUE(i.isEmpty());
  // From here the columns can only come from the table's definition. With lista empty the
  // presenter chooses by itself, so a key has to come back.
  QFile::remove(rutaMascaras());
  p_->lista = nullptr;
  tabla = QStringLiteral("V_TA_UNIDAD");
  ConsultaTabla(tabla, d, k, i, true, w);
  // Trimmed first, so a key made only of padding spaces does not pass for a choice.
  EXPECT_FALSE(k.trimmed().isEmpty());
  // Set again because ConsultaTabla receives the name by reference and may rewrite it.
  tabla = QStringLiteral("V_TA_UNIDAD");
  p_->sentencias.clear();
  // With false no list opens and no statement runs; devuelto then brings the name of the key
  // column, not a key. A caller must therefore not use it as a code.
  ConsultaTabla(tabla, d, k, i, false, w);
  EXPECT_TRUE(p_->sentencias.isEmpty());
  EXPECT_EQ(k, QStringLiteral("IDUNIDAD"));
}
