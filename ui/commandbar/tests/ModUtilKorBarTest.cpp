/*
 * Checks the helpers that find the bar's style and context: INI reading, command line parsing,
 * path building and file lookup. Every test first creates an EntornoPrueba, so its INI files, user
 * and database names are the only ones seen. The style tests go through the whole chain, from the
 * context names to an INI section and on to the style number, and the later tests take the helpers
 * one by one.
 */
#include "ui/commandbar/ModUtilKorBar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ui/commandbar/tests/EntornoPrueba.h"

using namespace ModUtilKorBar;

struct CasoEstilo {
  const char* nombre;
  // Null means that no INI file is written at all.
  const char* ini;
  const char* usuario;
  const char* base;
  int estilo;
};

class EstiloDesdeIni : public ::testing::TestWithParam<CasoEstilo> {};

TEST_P(EstiloDesdeIni, EligeLaSeccionYNormalizaElCodigo) {
  EntornoPrueba entorno;
  const CasoEstilo& c = GetParam();
  if (c.ini) entorno.EscribeIni(c.ini);
  EXPECT_EQ(ObtieneEstiloBarra(c.usuario, c.base), c.estilo) << c.nombre;
}

// The style is the stored code plus 1, so Styles=3 gives 4. A code that is out of range or
// overflows is passed over and the search goes on, while text that is not a number counts as 0 and
// gives 1. A half goes to the even number: 2.5 becomes 2 and so style 3.
INSTANTIATE_TEST_SUITE_P(
    Secciones, EstiloDesdeIni,
    ::testing::Values(
        CasoEstilo{"usuario_base", "[USR1_EMPRESAStyles]\nStyles=3\n", "USR1", "empresa", 4},
        CasoEstilo{"codigo fuera de rango pasa a la primera seccion Styles",
                   "[USR1_EMPRESAStyles]\nStyles=150\n", "USR1", "empresa", 2},
        CasoEstilo{"usuario gana a usuario_base",
                   "[USR1_EMPRESAStyles]\nStyles=3\n[USR1Styles]\nStyles=0\n", "USR1", "empresa",
                   1},
        CasoEstilo{"equipo|usuario", "[PC1|USR1Styles]\nStyles=4\n", "USR1", "EMPRESA", 5},
        CasoEstilo{"base_base", "[EMPRESA_EMPRESAStyles]\nStyles=2\n", "USR1", "EMPRESA", 3},
        CasoEstilo{"nombres en cualquier caso", "[usr1_empresastyles]\n  styles = 3 \n", "Usr1",
                   "Empresa", 4},
        CasoEstilo{"seccion Styles sin clave: el componente de la suite responde 0",
                   "[OTROStyles]\nColor=1\n", "USR1", "EMPRESA", 1},
        CasoEstilo{"sin archivo", nullptr, "USR1", "EMPRESA", 1},
        CasoEstilo{"usuario de Windows", "[WINUStyles]\nStyles=3\n[Otra]\nx=1\n", "USR1", "EMPRESA",
                   4},
        CasoEstilo{"medio redondea a par", "[USR1Styles]\nStyles=2.5\n", "USR1", "EMPRESA", 3},
        CasoEstilo{"texto no numerico lee 0", "[USR1Styles]\nStyles=abc\n", "USR1", "EMPRESA", 1},
        CasoEstilo{"desborde: sigue con el usuario de Windows",
                   "[USR1Styles]\nStyles=99999\n[WINUStyles]\nStyles=3\n", "USR1", "EMPRESA", 4}));

TEST(EstiloBarra, SinComponenteDeLaSuiteUsaUtilKorBarYLuegoCuatro) {
  EntornoPrueba entorno;
  // Set after the environment, whose constructor resets the reader. Answering with an empty string
  // makes the search fall through to the UtilKorBar section, where Estilo=3 gives 4; with no such
  // section the code is 4 and the style 5.
  FijaLectorIniSuite(
      [](const QString&, const QString&, const QString&, const QString&) { return QString(); });
  entorno.EscribeIni("[UtilKorBar_EMPRESA]\nEstilo=3\n");
  EXPECT_EQ(ObtieneEstiloBarra("USR1", "EMPRESA"), 4);
  EXPECT_EQ(ObtieneEstiloBarra("USR1", "OTRA"), 5);
}

TEST(EstiloBarra, LaBaseSaleDeLaLineaDeComandoOElEntorno) {
  EntornoPrueba entorno;
  // Each database has its own code, so the resulting style reveals which name was used: 3 for
  // EMPRESA, 4 for CENTRAL and 5 for DEFAULT.
  entorno.EscribeIni(
      "[WINU_EMPRESAStyles]\nStyles=2\n[WINU_CENTRALStyles]\nStyles=3\n"
      "[WINU_DEFAULTStyles]\nStyles=4\n");
  FijaLineaComando("@server=srv;@dbname=\"EMPRESA\";@usuario=x");
  EXPECT_EQ(ObtieneEstiloBarra("", ""), 3);
  FijaLineaComando("@server=srv");
  qputenv("ZRT_DBNAME", "  CENTRAL ");
  EXPECT_EQ(ObtieneEstiloBarra("", ""), 4);
  qunsetenv("ZRT_DBNAME");
  EXPECT_EQ(ObtieneEstiloBarra("", ""), 5);
}

// The database comes from the command line, then ZRT_DBNAME, then GDBNAME, then DEFAULT. Values
// are trimmed, so a user name of blanks counts as missing.
TEST(ContextoBarra, BaseYUsuario) {
  EntornoPrueba entorno;
  FijaLineaComando("@dbname=\"EMPRESA\"");
  EXPECT_EQ(ObtieneBaseContexto(), "EMPRESA");
  FijaLineaComando("");
  qputenv("GDBNAME", "SEGUNDA");
  EXPECT_EQ(ObtieneBaseContexto(), "SEGUNDA");
  qputenv("ZRT_DBNAME", " PRIMERA ");
  EXPECT_EQ(ObtieneBaseContexto(), "PRIMERA");
  qunsetenv("ZRT_DBNAME");
  qunsetenv("GDBNAME");
  EXPECT_EQ(ObtieneBaseContexto(), "DEFAULT");
  EXPECT_EQ(ObtieneUsuarioContexto(), "WINU");
  qputenv("USERNAME", "  ");
  EXPECT_EQ(ObtieneUsuarioContexto(), "DEFAULT");
}

// Keys match whole and in any case, with spaces around the key and value dropped and quotes
// removed. A new pair may follow a space as well as a semicolon. A missing key, a key without a
// value and a blank key all give an empty string.
TEST(LineaComando, LeeLaClave) {
  EntornoPrueba entorno;
  struct {
    const char* linea;
    const char* clave;
    const char* valor;
  } casos[] = {
      {"@server=S1;@dbname=EMPRESA;@usuario=u", "@dbname", "EMPRESA"},
      {"@server=S1;@DBNAME = Empresa ; x", "@dbname", "Empresa"},
      {"@dbname=\"CON ESPACIO\"", "@DbName", "CON ESPACIO"},
      // The whole key: a longer key or the key inside another pair's value is not it.
      {"@dbnameold=x;@dbname=Y", "@dbname", "Y"},
      {"@dbnameX=1;@dbname=2", "@dbname", "2"},
      {"@server=S1;@basedbname=3", "dbname", ""},
      {"@nota=ver@dbname=3;@dbname=4", "@dbname", "4"},
      {"@server=S1 @dbname=EMPRESA", "@dbname", "EMPRESA"},
      {"@dbnameX=1", "@dbname", ""},
      {"@dbname", "@dbname", ""},
      {"@server=S1", "@dbname", ""},
      {"@dbname=abc", "  ", ""},
      {"   ", "@dbname", ""},
  };
  for (const auto& c : casos) {
    FijaLineaComando(c.linea);
    EXPECT_EQ(LeeParametroComando(c.clave), c.valor) << c.linea;
  }
}

TEST(LectorIni, ValoresSeccionesYCasos) {
  EntornoPrueba entorno;
  // Longer than the reader returns: of the 1500 characters, 1023 come back.
  const QByteArray largo(1500, 'x');
  // The second [uno] section repeats a key to show that the first match wins. The literal is split
  // after \xF1 because the next letter would otherwise be read as part of the hex escape. The file
  // name is in lower case while the reads use capitals.
  entorno.EscribeIni(
      "; comentario\n[Uno]\nClave = valor con espacios \nComillas=\"entre\"\n"
      "Vacia=\n[uno]\nClave=segunda\n[Dos]\nLargo=" +
          largo +
          "\nAcento=Espa\xF1"
          "a\n",
      "km000zt.ini");
  EXPECT_EQ(LeeIni("KM000ZT.INI", "UNO", "clave", "d"), "valor con espacios");
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Uno", "Comillas", "d"), "entre");
  // An empty value counts as missing, so the default is returned.
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Uno", "Vacia", "d"), "d");
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Uno", "Falta", "d"), "d");
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Tres", "Clave", "d"), "d");
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Dos", "Largo", "").size(), 1023);
  EXPECT_EQ(LeeIni("KM000ZT.INI", "Dos", "Acento", ""), QString::fromUtf8("España"));
  EXPECT_EQ(LeeIni("NOESTA.INI", "Uno", "Clave", "d"), "d");
  EXPECT_EQ(LeeIni("", "Uno", "Clave", "d"), "d");
}

TEST(LectorIni, PrimeraSeccionStyles) {
  EntornoPrueba entorno;
  // The section name must end in Styles: OtroStyle does not qualify, Styles alone does, and it
  // comes before ZZStyles.
  entorno.EscribeIni("[A]\n[x]\n[OtroStyle]\n[Styles]\n[ZZStyles]\n");
  EXPECT_EQ(BuscaSeccionEstilos("KM000ZT.INI"), "Styles");
  EXPECT_EQ(BuscaSeccionEstilos("NOESTA.INI"), "");
}

TEST(Rutas, BarraFinalYRutaIni) {
  EntornoPrueba entorno;
  EXPECT_EQ(AgregaBarraFinal("  /opt/orv "), "/opt/orv/");
  EXPECT_EQ(AgregaBarraFinal("/opt/orv/"), "/opt/orv/");
  EXPECT_EQ(AgregaBarraFinal("C:\\orv\\"), "C:\\orv\\");
  // Blank input stays empty; adding a separator would turn it into the root folder.
  EXPECT_EQ(AgregaBarraFinal("   "), "");
  EXPECT_EQ(ObtieneRutaIni("KM000ZT.INI"), entorno.Carpeta() + "/KM000ZT.INI");
  // A full path is only trimmed, whereas a bare name is placed in the program folder.
  EXPECT_EQ(ObtieneRutaIni(" /etc/x.ini "), "/etc/x.ini");
  EXPECT_EQ(ObtieneRutaIni(""), "");
}

// Names of one folder resolved from one listing answer what each resolved alone answers: the
// name as written, else the first listed that differs only in case, else nothing.
TEST(Rutas, LosArchivosDeUnaCarpetaLeidaUnaVezSeResuelvenComoUnoAUno) {
  EntornoPrueba entorno;
  const QString carpeta = entorno.Carpeta() + "/img";
  ASSERT_TRUE(QDir().mkpath(carpeta));
  // Includes two names that differ only in case and a hidden file, the entries where a listing and
  // a single lookup could disagree.
  for (const char* n : {"GRABAR.png", "grabar_OVER.PNG", "Nuevo.Png", "nuevo.png", ".oculto.png"})
    QFile(carpeta + "/" + n).open(QIODevice::WriteOnly);
  // A folder with a picture's name, to check that both ways of resolving treat it alike.
  ASSERT_TRUE(QDir().mkpath(carpeta + "/CARPETA.png"));
  ArchivosCarpeta archivos(carpeta);
  for (const char* n : {"GRABAR.png", "grabar.PNG", "GRABAR_over.png", "NUEVO.png", "Nuevo.Png",
                        ".OCULTO.png", "CARPETA.png", "FALTA.png"}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(archivos.Resuelve(n), ResuelveArchivo(carpeta + "/" + n));
  }
  EXPECT_EQ(archivos.Resuelve("grabar.PNG"), carpeta + "/GRABAR.png");
  EXPECT_EQ(archivos.Resuelve("FALTA.png"), "");
  // A file written after the listing is found under its own name.
  QFile(carpeta + "/NUEVA.png").open(QIODevice::WriteOnly);
  EXPECT_EQ(archivos.Resuelve("NUEVA.png"), carpeta + "/NUEVA.png");
  // A folder that does not exist and an empty folder name both resolve to nothing.
  EXPECT_EQ(ArchivosCarpeta(carpeta + "/no-esta").Resuelve("GRABAR.png"), "");
  EXPECT_EQ(ArchivosCarpeta("").Resuelve("GRABAR.png"), "");
}
