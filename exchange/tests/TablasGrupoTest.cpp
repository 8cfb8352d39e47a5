/*
 * Pins down two rules about table names: which key columns a name yields, and whether a table is
 * replicated. The key test is a plain table of names and expected texts. The replication tests run
 * on the demo database opened by the fixture, and each writes its GRP_ settings first, because the
 * answer of EsTablaReplicable depends on them and on the global gParametroAdicional.
 */
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/TablasGrupo.h"
#include "session/ModSesion.h"

namespace {

using exchange::EsTablaReplicable;
using exchange::ObtieneCamposClave;

// The columns are joined by commas and compared exactly, so their order and letter case count:
// MA_CUENTASADIC gives "CODIGO" but MA_CUENTAS gives "codigo". An empty expected text marks a name
// without keys.
TEST(CamposClave, KeysByNameExactTablesAndPrefixRules) {
  const struct {
    const char* tabla;
    const char* claves;
  } casos[] = {
      {"@admin_V_MA_ARTICULOS", "IDARTICULO"},
      {"v_ta_rubros", "IDrubro"},
      {"V_TA_Bancos", "IDBanco"},
      {"V_TA_Cajas", "IDCajas"},
      {"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"},
      {"TA_TipoArticulo", "IDTIPO"},
      {"P_TA_TITULOs", "IDTITULO"},
      {"P_TA_Areas", "IDAreas"},
      {"P_MA_Empresas", "IDEmpresa"},
      {"MA_ARTICULOS", "IDARTICULO,DESCRIPCION"},
      {"TA_ZONAS", "CODIGO"},
      {"ta_configuracion", "Clave"},
      {"TA_USUARIOS", "NOMBRE,GRUPO"},
      {"MA_PROVEEDORES", "Codigo,Razon_Social"},
      {"MA_CLIENTES", "Codigo,Codigo_sucursal"},
      {"MA_CUENTASADIC", "CODIGO"},
      {"MA_CUENTAS", "codigo"},
      {"MA_ClavePIN", "CUENTA,MOTIVO,FECHASOLICITUD"},
      {"[MA_CAMPOS]", "Codigo,nombre"},
      {"MV_OTRO", ""},
      {"V_TA_ESTADOS", ""},
      {"v_ta_colores", "Color"},
      {"V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"},
      {"MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ObtieneCamposClave(QString::fromLatin1(c.tabla)).join(QLatin1Char(',')),
              QString::fromLatin1(c.claves))
        << c.tabla;
}

class Replicable : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
  }
  void TearDown() override {
    // The global outlives the test, so it is emptied here to keep a mode set by one test out of
    // the next.
    gParametroAdicional.clear();
    BaseDatosPrueba::TearDown();
  }
  void lista(const QString& valorAux) {
    // The list itself sits in VALORAUX. An UPDATE changes only rows that exist, so the setting is
    // written before it.
    fijaCfg(QStringLiteral("GRP_Tablas"), QString());
    ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '%1' WHERE CLAVE = 'GRP_Tablas'")
                .arg(valorAux));
  }
};

TEST_F(Replicable, OnlyWhenEnabledAndListedWithClosingBar) {
  lista(QStringLiteral("V_MA_ARTICULOS|V_MA_PRECIOS"));
  // Only the exact text "0" enables replication: a leading space or an empty setting refuses even
  // a listed table.
  for (const char* deshabilitado : {"1", " 0", ""}) {
    fijaCfg(QStringLiteral("GRP_Deshabilitado"), QString::fromLatin1(deshabilitado));
    EXPECT_FALSE(EsTablaReplicable(QStringLiteral("V_MA_ARTICULOS"))) << deshabilitado;
  }
  fijaCfg(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
  EXPECT_TRUE(EsTablaReplicable(QStringLiteral("@ADMIN_v_ma_articulos")));
  // The last name of the list has no closing bar, so it does not count as listed.
  EXPECT_FALSE(EsTablaReplicable(QStringLiteral("V_MA_PRECIOS")));
  // Accepted although the list does not name it; MA_CUENTAS_SERVICIOS below passes even with an
  // empty list, while V_MV_CPTE does not.
  EXPECT_TRUE(EsTablaReplicable(QStringLiteral("V_MV_CPTE_OBSERV")));
  lista(QString());
  EXPECT_FALSE(EsTablaReplicable(QStringLiteral("V_MV_CPTE")));
  EXPECT_TRUE(EsTablaReplicable(QStringLiteral("MA_CUENTAS_SERVICIOS")));
}

TEST_F(Replicable, AccountChecksFollowTheModeParameter) {
  fijaCfg(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
  lista(QStringLiteral("|MA_CUENTAS|"));
  fijaCfg(QStringLiteral("GRP_CHECKS"), QStringLiteral("0X1"));
  // With the same list and the same GRP_CHECKS, this parameter alone turns the answer for
  // MA_CUENTAS from true to false.
  gParametroAdicional = QStringLiteral("1");
  EXPECT_FALSE(EsTablaReplicable(QStringLiteral("MA_CUENTAS")));
  gParametroAdicional.clear();
  EXPECT_TRUE(EsTablaReplicable(QStringLiteral("MA_CUENTAS")));
  EXPECT_FALSE(EsTablaReplicable(QStringLiteral("MA_CUENTASADIC")));  // not listed
}

}  // namespace
