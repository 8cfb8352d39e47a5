// The lookup definitions by name, the search pattern and query, the calendar arithmetic and
// the date mask: the parts of the lookup that need no database nor window.

#include <gtest/gtest.h>

#include "ui/codelookup/Calendario.h"
#include "ui/codelookup/ConsultaBusqueda.h"
#include "ui/codelookup/DefinicionBusqueda.h"

namespace {

struct CasoDef {
  const char* tb;
  const char* tabla;
  const char* descripcion;
  const char* codigo;
  const char* condicion;
  bool disponible;
};

void PrintTo(const CasoDef& c, std::ostream* os) { *os << c.tb; }

class Definiciones : public ::testing::TestWithParam<CasoDef> {};

TEST_P(Definiciones, DanTablaColumnasYCondicion) {
  const CasoDef& c = GetParam();
  const DefinicionBusqueda d = DefinicionPorNombre(QString::fromUtf8(c.tb));
  EXPECT_EQ(d.Tabla.toStdString(), c.tabla);
  EXPECT_EQ(d.CampoDescripcion.toStdString(), c.descripcion);
  EXPECT_EQ(d.CampoCodigo.toStdString(), c.codigo);
  EXPECT_EQ(d.CondicionExtra.toStdString(), c.condicion);
  EXPECT_EQ(d.disponible, c.disponible);
}

const CasoDef kDefiniciones[] = {
    {"vt_clientes", "vt_clientes", "Razon_Social", "Codigo", "and Dada_De_Baja = 0", true},
    {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", "", true},
    {"v_ta_bancos", "v_ta_bancos", "DESCRIPCION", "IDbanco", "", true},
    {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", "", true},
    {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", true},
    {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", "", true},
    {"V_TA_MotivoStock", "V_TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", "", true},
    {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", "", true},
    {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", "", true},
    {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", true},
    {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", true},
    {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", true},
    {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", "", true},
    {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0", true},
    {"VT_MA_ARTICULOS", "VT_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0", true},
    {"TA_PAISES", "TA_PAISES", "DESCRIPCION", "CODIGO", "", true},
    {"FIS_TA_PAISES", "TA_PAISES", "DESCRIPCION", "CODIGO", "", true},
    {"FIS_TA_COMPROBANTES_1", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", "", true},
    {"MA_CLIENTESX", "MA_CLIENTESX", "Razon_Social", "Codigo", "", true},
    {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", " and Dada_De_Baja = 0 ", true},
    {"MA_CUENTAS_CAJAYBANCO", "MA_CUENTAS", "Descripcion", "Codigo",
     "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1", true},
    {"MA_CONTACTOS", "MA_CONTACTOS", "Nombre_y_Apellido", "IdContacto", "", true},
    {"V_TA_FAMILIAS", "V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA", "", true},
    {"SERIE", "VT_MP_PAGOS", "Descripcion", "CodigoOpcional", "", true},
    {"TC", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", "", true},
    {"fecha", "fecha", "", "", "", true},
    {" V_TA_Deposito", "V_TA_Deposito", "", "", "", false},
    {"MV_OTRA", "MV_OTRA", "", "", "", false},
    {"[MA_OTRA]", "[MA_OTRA]", "", "", "", false},
    {"NO_EXISTE", "NO_EXISTE", "", "", "", false},
};
INSTANTIATE_TEST_SUITE_P(PorNombre, Definiciones, ::testing::ValuesIn(kDefiniciones));

TEST(Definicion, TelefonosLlevanLaCuentaComoLiteral) {
  const DefinicionBusqueda d =
      DefinicionPorNombre(QStringLiteral("VT_CLIENTES_TEL"), QStringLiteral(" C'1 "));
  EXPECT_TRUE(d.Tabla.contains(QLatin1String("WHERE CUENTA = 'C''1' AND")));
  EXPECT_EQ(d.CampoCodigo, QStringLiteral("CODIGO"));
}

TEST(Definicion, VehiculosMuestranVariasColumnasComoUnaDescripcion) {
  const DefinicionBusqueda d = DefinicionPorNombre(QStringLiteral("MA_VEHICULOS"));
  EXPECT_TRUE(d.CampoDescripcion.startsWith(QLatin1String("(ISNULL(PATENTE,'')")));
  EXPECT_EQ(d.CampoCodigo, QStringLiteral("PATENTE"));
}

TEST(Definicion, NombreParaElUsuarioSinPrefijos) {
  EXPECT_EQ(NombreTablaParaUsuario(QStringLiteral("V_TA_MotivoStock")),
            QStringLiteral("MotivoStock"));
  EXPECT_EQ(NombreTablaParaUsuario(QStringLiteral("ta_paises")), QStringLiteral("paises"));
}

TEST(Patron, EscapaComodinesYUneLasPalabras) {
  EXPECT_EQ(PatronBusqueda(QStringLiteral("ab cd")), QStringLiteral("%ab%cd%"));
  EXPECT_EQ(PatronBusqueda(QStringLiteral("50%_[x")), QStringLiteral("%50[%][_][[]x%"));
  EXPECT_EQ(PatronBusqueda(QStringLiteral("o'hara")), QStringLiteral("%o'hara%"));
}

TEST(Patron, ElTextoVaComoValorNuncaEnLaSentencia) {
  const DefinicionBusqueda d = DefinicionPorNombre(QStringLiteral("V_TA_MotivoStock"));
  const ConsultaBusqueda q = ArmaConsultaBusqueda(d, QStringLiteral("x' OR 1=1 --"), QString());
  EXPECT_FALSE(q.sql.contains(QLatin1String("1=1")));
  EXPECT_EQ(
      q.sql.toStdString(),
      "SELECT TOP 100 DESCRIPCION, IDMotivoStock FROM V_TA_MotivoStock WHERE (DESCRIPCION LIKE ? "
      "OR IDMotivoStock LIKE ?)  ORDER BY DESCRIPCION");
  EXPECT_EQ(q.valores, QStringList({"%x'%OR%1=1%--%", "%x'%OR%1=1%--%"}));
  const ConsultaBusqueda l =
      ArmaConsultaBusqueda(DefinicionPorNombre(QStringLiteral("V_MA_ARTICULOS")),
                           QStringLiteral("a"), QStringLiteral("2"));
  EXPECT_EQ(l.valores.first(), QStringLiteral("   2"));
}

TEST(Calendario, MesesYDias) {
  EXPECT_EQ(NombreMes(9), QStringLiteral("Septiembre"));
  EXPECT_EQ(NombreMes(13), QString());
  EXPECT_EQ(Nromes(QStringLiteral("marzo")), 3);
  EXPECT_EQ(Nromes(QStringLiteral("Marzos")), 0);
  EXPECT_EQ(CantidadDeDiasDelmes(2, 2024), 29);
  EXPECT_EQ(CantidadDeDiasDelmes(2, 2023), 28);
  EXPECT_EQ(CantidadDeDiasDelmes(12, 2023), 31);
}

TEST(Calendario, PrimerDiaEnSuColumnaYFinesDeSemana) {
  const auto sep2024 = ArmaMes(9, 2024);  // starts on a Sunday
  EXPECT_EQ(sep2024[0].caption, QStringLiteral("1"));
  EXPECT_TRUE(sep2024[0].finDeSemana);
  EXPECT_FALSE(sep2024[1].finDeSemana);
  const auto jun2024 = ArmaMes(6, 2024);  // a Saturday, 30 days
  EXPECT_EQ(jun2024[5].caption, QStringLiteral("."));
  EXPECT_FALSE(jun2024[5].habilitado);
  EXPECT_EQ(jun2024[6].caption, QStringLiteral("1"));
  const auto mar2024 = ArmaMes(3, 2024);  // a Friday, 31 days: the sixth row
  EXPECT_EQ(mar2024[35].caption, QStringLiteral("31"));
  const auto nada = ArmaMes(0, 2024);
  for (const auto& d : nada) EXPECT_EQ(d.caption, QStringLiteral("."));
}

TEST(Calendario, FechasLeidasDiaPrimero) {
  EXPECT_EQ(LeeFechaDiaPrimero(QStringLiteral("15/08/2023")), QDate(2023, 8, 15));
  EXPECT_EQ(LeeFechaDiaPrimero(QStringLiteral("05/3/2024")), QDate(2024, 3, 5));
  EXPECT_FALSE(LeeFechaDiaPrimero(QStringLiteral("31/02/2024")).isValid());
  EXPECT_FALSE(LeeFechaDiaPrimero(QStringLiteral("15/08/23")).isValid());
}

TEST(Mascara, DigitosSaltanLasBarras) {
  QString t;
  int caret = 0;
  for (char c : std::string("15082023")) {
    const MascaraFecha m = AplicaMascaraFecha(t, caret, c);
    t = m.texto;
    caret = m.caret >= 0 ? m.caret : int(t.size());
  }
  EXPECT_EQ(t, QStringLiteral("15/08/2023"));
}

TEST(Mascara, LetrasNoEscribenYRetrocesoBorraAntesDeLaBarra) {
  const MascaraFecha letra = AplicaMascaraFecha(QStringLiteral("15/08/2023"), 4, 'x');
  EXPECT_EQ(letra.texto, QStringLiteral("15/08/2023"));
  const MascaraFecha atras = AplicaMascaraFecha(QStringLiteral("15/08/2023"), 3, 8);
  EXPECT_EQ(atras.texto, QStringLiteral("1 /08/2023"));
  EXPECT_EQ(atras.caret, 1);
}

}  // namespace
