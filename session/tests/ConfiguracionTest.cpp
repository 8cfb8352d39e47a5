// The settings store and the session settings loaded at start-up.

#include "data/GlobalesSesion.h"
#include "data/testing/MotorGrabador.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "session/tests/BaseSesion.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace {

// The tests share a small TA_CONFIGURACION whose rows each stand for one reading rule: a value
// with leading blanks, a row outside group DATOS, a Null, a value of blanks only and one with a
// quote. Tests read through Cfg and its relatives and check writes against the table itself with
// valor.
class Configuracion : public BaseSesion {
 protected:
  // The base class has to be set up first, then the database opened, then the rows added. They
  // exist only in this database: a test that calls abre() with another name starts without them
  // and adds what it needs.
  void SetUp() override {
    BaseSesion::SetUp();
    abre();
    ejecuta(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
        "('DATOS', 'DEPOSITODEFAULT', '   1', 'aux'), "
        "('OTRO', 'CFONDO', '255', 'aux fondo'), "
        "('BaseDeDatos', 'TIMEOUT', '30', NULL), "
        "('DATOS', 'NULO', NULL, NULL), "
        "('DATOS', 'BLANCOS', '   ', NULL), "
        "('DATOS', 'COMILLA', 'O''Brien', NULL)");
  }
};

// One call of Cfg with both of its results: valor is the returned text and aux what the auxiliary
// argument must hold afterwards. One blank in valor means that no row was found, while empty text
// means a row whose value is Null.
struct CasoCfg {
  const char* clave;
  const char* grupo;
  const char* valor;
  const char* aux;
};

TEST_F(Configuracion, CfgReadsByKeyInAnyCaseAndGroupDatosIgnoresTheRowsGroup) {
  const CasoCfg casos[] = {
      {"DepositoDefault", "DATOS", "   1", "aux"},  // untrimmed value
      {"depositodefault", "datos", "   1", "aux"},  // key and group in another case
      {"CFondo", "DATOS", "255", "aux fondo"},      // a row of another group, found by key alone
      {"CFondo", "OTRO", "255", "aux fondo"},
      {"CFondo", "NINGUNO", " ", ""},  // another group asks for its own row
      {"NoExiste", "DATOS", " ", ""},  // no row: one blank
      {"Nulo", "DATOS", "", ""},       // Null value: empty text
      {"Theme", "DATOS", "1", ""},     // THEME without row
      {"Blancos", "DATOS", "   ", ""},
      {"Comilla", "DATOS", "O'Brien", ""},
      {"x' OR '1'='1", "DATOS", " ", ""},  // a key never changes the statement
  };
  for (const CasoCfg& c : casos) {
    // Filled beforehand, so that the cases expecting an empty auxiliary value prove that Cfg wrote
    // it. Only a closed connection leaves it alone, which a later test checks.
    QString aux = QStringLiteral("sin tocar");
    EXPECT_EQ(Cfg(c.clave, aux, c.grupo), QString::fromUtf8(c.valor)) << c.clave << " " << c.grupo;
    EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave;
  }
}

TEST_F(Configuracion, EveryReadIsAQueryAndDateRangeKeysGoInUpperCase) {
  QStringList enviados;
  // The recording engine serves only connections opened after this point. The one from SetUp
  // already has its engine, which is why abre() is called again.
  ado::Connection::setEngineFactory([&](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorGrabador>(&enviados);
    return nullptr;
  });
  abre(QStringLiteral("grabada.db"));
  // Opening the database may send statements of its own; only those of the reads below should
  // count.
  enviados.clear();
  Cfg(QStringLiteral("DepositoDefault"));
  Cfg(QStringLiteral("DepositoDefault"));
  // Two equal reads give two statements, so Cfg keeps no cache and a value changed by another
  // station is seen on the next read.
  EXPECT_EQ(enviados.filter(QStringLiteral("DepositoDefault")).size(), 2);
  Cfg(QStringLiteral("[fecha desde]"));
  // filter tells case apart, so this matches only if the key was converted before it was sent. The
  // earlier check shows that an ordinary key goes out as it was typed.
  EXPECT_EQ(enviados.filter(QStringLiteral("[FECHA DESDE]")).size(), 1);
  EXPECT_TRUE(
      enviados.last().startsWith(QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION")))
      << enviados.last().toStdString();
}

TEST_F(Configuracion, CfgOnAClosedConnectionIsEmptyAndLeavesTheAuxiliaryValue) {
  gDB().gCnn->Close();
  // The connection and its flag are separate, so both are set to what a session without a database
  // would have.
  gDB().gOpenFlag = false;
  QString aux = QStringLiteral("previo");
  // Empty text here, not the single blank of a missing row: a caller can tell "no connection" from
  // "no such setting".
  EXPECT_EQ(Cfg(QStringLiteral("DepositoDefault"), aux), QString());
  EXPECT_EQ(aux, QStringLiteral("previo"));
}

TEST_F(Configuracion, ThemeWithOnlyBlanksReadsOne) {
  // Blanks count as no value for THEME alone. The BLANCOS row above is also only blanks and comes
  // back as it is.
  ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'THEME', '  ')");
  EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
}

TEST_F(Configuracion, CfgAuxFindsByKeyAndValue) {
  EXPECT_EQ(CfgAux(QStringLiteral("CFondo")), QStringLiteral("aux fondo"));
  EXPECT_EQ(CfgAux(QStringLiteral("CFondo"), QStringLiteral("255")), QStringLiteral("aux fondo"));
  // With a value given, both key and value must match. The row holds 255, so asking for 256 finds
  // nothing and answers one blank.
  EXPECT_EQ(CfgAux(QStringLiteral("CFondo"), QStringLiteral("256")), QStringLiteral(" "));
  EXPECT_EQ(CfgAux(QStringLiteral("NoExiste")), QStringLiteral(" "));
}

TEST_F(Configuracion, GrabaDfgUpdatesTheRowOfAnotherGroupFoundByKey) {
  // No group is given, so the write looks for the key alone and finds the row of group OTRO. That
  // row is changed and moved to DATOS; looking by key and group would have added a second CFONDO.
  // The number is stored as text.
  GrabaDfg(QStringLiteral("cfondo"), 16774118);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toInt(), 1);
  EXPECT_EQ(valor("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toString(),
            QStringLiteral("DATOS"));
  EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toString(),
            QStringLiteral("16774118"));
  // No auxiliary text was passed, and that keeps the old one; it does not clear it.
  EXPECT_EQ(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toString(),
            QStringLiteral("aux fondo"));
  EXPECT_EQ(valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toInt(),
            0);
  // The key is stored in upper case, binary-exact.
  EXPECT_EQ(valor("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toString(),
            QStringLiteral("CFONDO"));
}

TEST_F(Configuracion, GrabaDfgAddsANewKeyTrimmedWithoutAuxiliaryValue) {
  // Key and value are both trimmed, and the key is stored in upper case. The empty auxiliary text
  // ends up as Null in a new row, not as an empty string.
  GrabaDfg(QStringLiteral(" NuevaClave "), QStringLiteral("  valor  "), QString(), true);
  EXPECT_EQ(Cfg(QStringLiteral("NUEVACLAVE")), QStringLiteral("valor"));
  EXPECT_TRUE(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVACLAVE'").isNull());
  EXPECT_EQ(
      valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVACLAVE'").toInt(), 1);
  // With the sixth argument false, the auxiliary text keeps its blanks, as " x " shows below. The
  // quote in the value must also survive the trip through the statement.
  GrabaDfg(QStringLiteral("Comilla"), QStringLiteral("D'Artagnan"), QStringLiteral(" x "), false,
           QStringLiteral("DATOS"), false);
  QString aux;
  EXPECT_EQ(Cfg(QStringLiteral("Comilla"), aux), QStringLiteral("D'Artagnan"));
  EXPECT_EQ(aux, QStringLiteral(" x "));
}

TEST_F(Configuracion, GrabaDfgDeletesWithTheDeleteFlag) {
  GrabaDfg(QStringLiteral("DepositoDefault"), QString(), QString(), false, QStringLiteral("DATOS"),
           true, true);
  // One blank proves that the row is gone; had the value only been emptied, the answer would be
  // empty text.
  EXPECT_EQ(Cfg(QStringLiteral("DepositoDefault")), QStringLiteral(" "));
}

TEST_F(Configuracion, WritesFindTheKeyTheyStoreAndADeleteOfNothingAddsNothing) {
  struct Caso {
    const char* que;
    const char* clave;
    bool borra;
    const char* leido;  // what Cfg answers afterwards
    int filas;          // rows of that key afterwards
  };
  const Caso casos[] = {
      {"key with blanks updates its row", " DEPOSITODEFAULT ", false, "7", 1},
      {"key in another case with blanks", "  depositodefault", false, "7", 1},
      {"delete of a missing key", "NOEXISTE", true, " ", 0},
      {"delete of a key with blanks", " DEPOSITODEFAULT", true, " ", 0},
  };
  for (const Caso& c : casos) {
    // Each case starts from the same single row, since the one before may have rewritten or
    // deleted it.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'");
    ejecuta(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DEPOSITODEFAULT', "
        "'1')");
    // True is expected in each case, including the delete of a key that was never there: having
    // nothing to delete is no failure, and it must not fall through to an insert.
    EXPECT_TRUE(GrabaDfg(c.clave, QStringLiteral("7"), QString(), false, QStringLiteral("DATOS"),
                         true, c.borra))
        << c.que;
    EXPECT_EQ(Cfg(vb::Trim(c.clave)), QString::fromLatin1(c.leido)) << c.que;
    // The count also finds the upper-case row for "depositodefault", so this comparison ignores
    // case. It would not show which case was stored; that takes reading CLAVE back, as an earlier
    // test does.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = '%1'")
                        .arg(vb::Trim(c.clave)))
                  .toInt(),
              c.filas)
        << c.que;
  }
}

// A write that would leave the row as it is sends no statement that changes the table; any
// difference (value, its blanks, group, key's case, business flag, auxiliary value) is written.
TEST_F(Configuracion, AWriteOfTheValuesTheRowHoldsChangesNothing) {
  QStringList enviados;
  ado::Connection::setEngineFactory([&](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorGrabador>(&enviados);
    return nullptr;
  });
  struct Caso {
    const char* que;
    const char* fila;  // the row before, as the VALUES of an INSERT
    const char* valor;
    const char* aux;
    // Serves twice: as the argument of the write and as the flag the row must hold afterwards.
    bool politica;
    // Whether an UPDATE or INSERT has to be sent. The row must end up with the wanted values
    // either way.
    bool escribe;
  };
  const Caso casos[] = {
      {"same value", "('DATOS', 'K', '5', NULL, 0)", "5", "", false, false},
      {"empty value kept empty", "('DATOS', 'K', '', NULL, 0)", "", "", false, false},
      {"same value and auxiliary", "('DATOS', 'K', '5', 'a', 0)", "5", "a", false, false},
      {"same value, business flag set", "('DATOS', 'K', '5', NULL, 1)", "5", "", true, false},
      {"another value", "('DATOS', 'K', '5', NULL, 0)", "6", "", false, true},
      {"stored with blanks", "('DATOS', 'K', ' 5', NULL, 0)", "5", "", false, true},
      {"null value", "('DATOS', 'K', NULL, NULL, 0)", "", "", false, true},
      {"another group", "('OTRO', 'K', '5', NULL, 0)", "5", "", false, true},
      {"key in lower case", "('DATOS', 'k', '5', NULL, 0)", "5", "", false, true},
      {"business flag differs", "('DATOS', 'K', '5', NULL, 0)", "5", "", true, true},
      {"null business flag", "('DATOS', 'K', '5', NULL, NULL)", "5", "", false, true},
      {"another auxiliary value", "('DATOS', 'K', '5', 'a', 0)", "5", "b", false, true},
      {"no row", nullptr, "5", "", false, true},
  };
  int n = 0;
  for (const Caso& c : casos) {
    // A new database for each case, opened through the recording engine installed above. The
    // running number keeps the file names apart.
    abre(QStringLiteral("grabada%1.db").arg(++n));
    ejecuta("DELETE FROM TA_CONFIGURACION");
    // A null fila means that no row is prepared, so the write has to insert one.
    if (c.fila)
      ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, "
                             "PoliticaNegocio) VALUES %1")
                  .arg(QLatin1String(c.fila)));
    // The preparation contains an INSERT of its own, which must not be taken for one sent by
    // GrabaDfg.
    enviados.clear();
    EXPECT_TRUE(GrabaDfg(QStringLiteral("K"), QString::fromLatin1(c.valor),
                         QString::fromLatin1(c.aux), c.politica))
        << c.que;
    // Reading the row first is allowed and expected, so only statements that begin with UPDATE or
    // INSERT count as a write.
    const bool escrito = std::any_of(enviados.begin(), enviados.end(), [](const QString& t) {
      return t.startsWith(QStringLiteral("UPDATE")) || t.startsWith(QStringLiteral("INSERT"));
    });
    EXPECT_EQ(escrito, c.escribe) << c.que;
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("K"), aux), QString::fromLatin1(c.valor)) << c.que;
    // A Null flag reads as false as well, so this line cannot tell whether the Null was replaced
    // by 0. For that case the check on the statements above is the one that decides.
    EXPECT_EQ(valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = 'K'").toBool(),
              c.politica)
        << c.que;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION").toInt(), 1) << c.que;
  }
}

TEST_F(Configuracion, ARefusedWriteIsShownAndAnsweredFalse) {
  // A key longer than its column is refused by the server.
  const QString larga(120, QLatin1Char('K'));
  // Retry in the first box sends the same write again, which is refused again and opens the second
  // box. Abort there ends the loop and the call answers false.
  cajas_->expectMsgBox(dialogs::vbRetry, QStringLiteral("truncated"));
  cajas_->expectMsgBox(dialogs::vbAbort, QStringLiteral("truncated"));
  EXPECT_FALSE(GrabaDfg(larga, QStringLiteral("x")));
  EXPECT_EQ(cajas_->pending(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'KKK%'").toInt(), 0);
  // Without a connection nothing is written and no box is shown.
  gDB().gCnn->Close();
  // Only the connection is closed here and the test leaves gOpenFlag as it was, so the write must
  // notice the closed connection itself.
  EXPECT_FALSE(GrabaDfg(QStringLiteral("Otra"), QStringLiteral("x")));
}

TEST_F(Configuracion, RetryInTheErrorBoxReadsAgain) {
  struct Caso {
    int respuesta;
    const char* valor;
  };
  // The replaced query is good for one read. Retry therefore reaches the real row and gets "   1",
  // while Abort gives up with empty text, again different from the blank of a missing row.
  const Caso casos[] = {{dialogs::vbRetry, "   1"}, {dialogs::vbAbort, ""}};
  for (const Caso& c : casos) {
    // The first settings read comes back without its columns.
    sustituyeConsulta(QStringLiteral("SELECT VALOR, VALORAUX"), QStringLiteral("SELECT 1 AS OTRA"),
                      1);
    abre(QStringLiteral("falla%1.db").arg(c.respuesta));
    // The database opened for this case is new and does not have the rows of SetUp.
    ejecuta(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'DEPOSITODEFAULT', "
        "'   1')");
    cajas_->expectMsgBox(c.respuesta, QStringLiteral("3265"));
    EXPECT_EQ(Cfg(QStringLiteral("DepositoDefault")), QString::fromLatin1(c.valor)) << c.respuesta;
    EXPECT_EQ(cajas_->pending(), 0);
  }
}

TEST_F(Configuracion, StatisticsTwinsUseTheirOwnConnection) {
  DB_Dll& kv = gDBKV();
  kv.gServidor = QStringLiteral("sqlite");
  // The second connection opens the same file as the session's, so valor can check what the KV
  // functions wrote. What is tested is that they go through gDBKV, not that the data is separate.
  kv.gDBName = base_;
  kv.gUsuario = kv.gUserPassWord = QStringLiteral("kv");
  kv.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(kv.gOpenFlag);
  EXPECT_EQ(CfgKV(QStringLiteral("TimeOut")), QStringLiteral("30"));
  EXPECT_EQ(CfgKV(QStringLiteral("NoExiste")), QStringLiteral(" "));
  // A number 0 is a value like any other and must be stored as "0", not taken for an empty one.
  GrabaCfgKV(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"));
  EXPECT_EQ(CfgKV(QStringLiteral("timeout")), QStringLiteral("0"));
  // By key alone: the row of group DATOS is rewritten, not doubled.
  GrabaCfgKV(QStringLiteral("DepositoDefault"), 7, QString(), false, QStringLiteral("BaseDeDatos"));
  // One row and the new group: the write found the row by its key and moved it from DATOS to
  // BaseDeDatos, the same rule GrabaDfg follows.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'").toInt(),
            1);
  EXPECT_EQ(valor("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'").toString(),
            QStringLiteral("BaseDeDatos"));
}

// One setting and the session global it should produce. cumple is a function because the global
// has to be read after the settings are loaded, not when the table is built.
struct CasoMasUsadas {
  const char* clave;
  const char* valor;
  std::function<bool()> cumple;
  const char* que;
};

TEST_F(Configuracion, SessionSettingsFollowTheirReadingRules) {
  // The yes/no settings follow different rules. MOSTRARSTOCKENCONSULTAS needs SI in either case
  // without blanks, so " SI" is off, while RAZONSOCIALPORUNEG accepts " SI ". MADERERA works the
  // other way round: empty and NO are off, and "N" is on. Making them uniform would change how
  // stored settings are read.
  const CasoMasUsadas casos[] = {
      {"MOSTRARSTOCKENCONSULTAS", "si", [] { return gMostrarStockenConsultas; },
       "si in lower case"},
      {"MOSTRARSTOCKENCONSULTAS", " SI", [] { return !gMostrarStockenConsultas; }, "not trimmed"},
      {"RAZONSOCIALPORUNEG", " SI ", [] { return gRazonSocialPorUneg; }, "trimmed"},
      {"MADERERA", "NO", [] { return !gMaderera; }, "NO is off"},
      {"MADERERA", "", [] { return !gMaderera; }, "empty is off"},
      {"MADERERA", "N", [] { return gMaderera; }, "any other text is on"},
      {"TOP_DEFAULT", "   ", [] { return gTopDefault == QStringLiteral("1000"); }, "blank top"},
      {"TOP_DEFAULT", "abc", [] { return gTopDefault == QStringLiteral("abc"); }, "kept as read"},
      {"PERIODO", "2025.6", [] { return gPeriodo == 2026; }, "period rounded"},
      {"TITULOCLIENTES", "  Clientes  ",
       [] { return gTituloClientes == QStringLiteral("Clientes"); }, "title trimmed"},
  };
  for (const CasoMasUsadas& c : casos) {
    // Several cases use the same key, so the previous row is removed before the next is added.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(c.clave));
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                           "'%1', '%2')")
                .arg(c.clave, c.valor));
    QString carpeta = dir_.path() + QLatin1Char('/');
    // Loads the whole set of settings again, so a global set by the case before is replaced by
    // what this row says.
    CfgMasUsadas(carpeta);
    EXPECT_TRUE(c.cumple()) << c.que;
  }
  EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
}

TEST_F(Configuracion, ColourRule) {
  struct Caso {
    const char* fondo;
    const char* letra;
    qint32 esperadoFondo, esperadoLetra;
    // What the table holds after loading, to tell a colour corrected only for the session from one
    // that is also written back.
    const char* fondoGuardado;
  };
  // A background of 0 becomes 15072511 in the session while the row keeps "0". White letters on
  // white change both globals and the stored background. 16776960 is replaced by 16774118 in the
  // session only, so its row stays as the user set it.
  const Caso casos[] = {
      {"0", "255", 15072511, 255, "0"},
      {"16777215", "16777215", 16774118, 0, "16774118"},  // white on white is repaired
      {"16776960", "0", 16774118, 0, "16776960"},         // cyan only for the session
  };
  // Removes the CFONDO row that SetUp puts in group OTRO, so that the writes below create their
  // own rows.
  ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('CFONDO', 'CLETRA')");
  for (const Caso& c : casos) {
    GrabaDfg(QStringLiteral("CFondo"), QString::fromLatin1(c.fondo));
    GrabaDfg(QStringLiteral("CLetra"), QString::fromLatin1(c.letra));
    QString carpeta;
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gColorFondo, c.esperadoFondo) << c.fondo;
    EXPECT_EQ(gColorLetra, c.esperadoLetra) << c.fondo;
    // Read from the table after loading, because the globals alone would not show whether the
    // correction was saved.
    EXPECT_EQ(Cfg(QStringLiteral("CFondo")), QString::fromLatin1(c.fondoGuardado));
  }
}

TEST_F(Configuracion, BusinessUnitOfTheUserOrUnitOne) {
  // The unit is kept with its leading blanks, "   2", and has to arrive in the global in that same
  // form.
  agregaUsuario(QStringLiteral("ANA"), QStringLiteral("x"), false, QStringLiteral("ORVO"),
                QStringLiteral("   2"));
  QString carpeta;
  // The user was added as ANA; the unit must be found although the login is written in lower case.
  gUsuarioLogeado = QStringLiteral("ana");
  CfgMasUsadas(carpeta);
  EXPECT_EQ(gUnidadNegocio, QStringLiteral("   2"));
  // Cleared so that the second load has to set the unit itself; otherwise the "   2" of ANA could
  // hide a missing default.
  gUnidadNegocio.clear();
  gUsuarioLogeado = QStringLiteral("NADIE");
  CfgMasUsadas(carpeta);
  EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
}

TEST_F(Configuracion, WithoutConnectionTheSessionSettingsTakeTheirDefaults) {
  gDB().gCnn->Close();
  gDB().gOpenFlag = false;
  // Set to the opposite of its default, so the check proves that loading without a connection
  // resets it and does not simply skip it.
  gMostrarStockenConsultas = true;
  QString carpeta;
  CfgMasUsadas(carpeta);
  EXPECT_FALSE(gMostrarStockenConsultas);
  EXPECT_EQ(gColorFondo, 16774118);
  EXPECT_EQ(gColorLetra, 0);
  EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
  EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
  EXPECT_EQ(gPeriodo, 0);
}

TEST_F(Configuracion, VatRateMatchesOneOfTheRateSettings) {
  // One rate is written with a decimal comma, so the setting has to be read as 10.5 and not cut to
  // 10.
  ejecuta(
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PIVA', '21'), "
      "('DATOS', 'PIVADIF', '10,5')");
  // 21 and 10.5 each match one of the two settings and 27 matches neither. 0 is accepted although
  // no row here holds it. Both 21 and 10.5 are exact in a float, so these cases do not depend on a
  // rounding tolerance.
  for (auto [tasa, esperado] :
       {std::pair{21.0f, true}, {10.5f, true}, {0.0f, true}, {27.0f, false}}) {
    float t = tasa;
    EXPECT_EQ(ValidaAlicuotaIVA(t), esperado) << tasa;
  }
}

}  // namespace
