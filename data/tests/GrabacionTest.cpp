// Building statements from field/value pairs, conditions, the row test and the generic
// save with its transaction, rollback and AUX_ERR row.

#include "data/tests/BaseDePrueba.h"

#include "data/ModGrabacion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/MsgBox.h"

namespace {

TEST(Sentencias, InsertUpdateYCampos) {
  // The list of pairs is global, so whatever an earlier test left must go first.
  gCamposSQL.clear();
  QString v = "O'Brien";
  AgregaCampo("Nombre", v, "'", true);
  EXPECT_EQ(v, "O'Brien");  // the caller's value is left whole
  AgregaCampo("Edad", "30", "@", false);
  // The word null, in either case and with or without quotes asked for, becomes the SQL Null and
  // not the text 'null'.
  AgregaCampo("Nota", "null", "'", false);
  AgregaCampo("Otra", "NULL", "@", false);
  AgregaCampo("Cod", "12", "", false);
  ASSERT_EQ(gCamposSQL.size(), 5);
  EXPECT_EQ(gCamposSQL[0].Valor, "'O''Brien'");
  EXPECT_EQ(gCamposSQL[2].Valor, "Null");
  EXPECT_EQ(gCamposSQL[3].Valor, "Null");
  EXPECT_EQ(gCamposSQL[4].Valor, "12");

  // The batch starts with an empty entry and each statement is followed by another, so three
  // statements leave seven entries, with the text at 1, 3 and 5.
  QStringList lote{QString()};
  // The true at the end keeps the pairs, so the UPDATE below is built from the same five fields.
  // With false the list is emptied afterwards.
  ArmaSentenciaSQL(gCamposSQL, lote, "T", false, QString(), true);
  QString donde = "where Id = 1";
  ArmaSentenciaSQL(gCamposSQL, lote, "T", true, donde, false);
  EXPECT_EQ(donde, "where Id = 1");
  // Without the word WHERE in front, the condition gets it, and the caller's own variable is
  // changed.
  QString sinWhere = "Id = 2";
  AgregaCampo("A", "1", "@", true);
  ArmaSentenciaSQL(gCamposSQL, lote, "T", true, sinWhere, false);
  EXPECT_EQ(sinWhere, " WHERE Id = 2");
  EXPECT_EQ(lote, QStringList({"",
                               "INSERT INTO T (Nombre,Edad,Nota,Otra,Cod) VALUES "
                               "('O''Brien',30,Null,Null,12)",
                               "",
                               "UPDATE T SET Nombre = 'O''Brien',Edad = 30,Nota = Null,Otra = "
                               "Null,Cod = 12 where Id = 1",
                               "", "UPDATE T SET A = 1  WHERE Id = 2", ""}));
  EXPECT_TRUE(gCamposSQL.isEmpty());

  AgregaCampo("A", "1", "@", true);
  QString cabeza = " INSERT INTO V_MV_CPTEACCIONES ";
  ArmaValoresInsert(cabeza, gCamposSQL, true);
  EXPECT_EQ(cabeza, " INSERT INTO V_MV_CPTEACCIONES (A) VALUES (1)");
  EXPECT_TRUE(gCamposSQL.isEmpty());
}

TEST(Sentencias, Condiciones) {
  struct Caso {
    QStringList valores;
    const char* delimitador;
    bool nulos, omite;
    const char* esperada;
  };
  // Omitting blanks spares the first entry: with omite on, an empty value followed by B keeps its
  // comparison with '', while the blank between A and C disappears together with its OR. With
  // nulos on, an is null test is joined at the end. Apostrophes inside a value are doubled.
  const Caso casos[] = {
      {{"A", "B"}, "'", false, false, " idarticulo ='A' OR  idarticulo ='B'"},
      {{"", "B"}, "'", false, true, " idarticulo ='' OR  idarticulo ='B'"},
      {{"A", " ", "C"}, "'", false, true, " idarticulo ='A' OR  idarticulo ='C'"},
      {{"A"}, "'", true, false, " idarticulo ='A' OR  idarticulo  is null "},
      {{"O'Hara"}, "'", false, false, " idarticulo ='O''Hara'"},
      {{"1", "2"}, "", false, false, " idarticulo =1 OR  idarticulo =2"},
      // No values: a condition that matches nothing, never one of every row.
      {{}, "'", false, false, "1=0"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ArmaCondicion(" idarticulo ", "=", c.valores, " OR ", c.delimitador, c.nulos, c.omite)
                  .toStdString(),
              c.esperada);
}

// Fixture for the saves. T_ART holds one row with key '1', and its primary key lets a test provoke
// a real error by inserting that key again. The user name set here is the one expected later in
// AUX_ERR.
class Grabacion : public BaseDePrueba {
 protected:
  void SetUp() override {
    BaseDePrueba::SetUp();
    abre(QStringLiteral("grabacion.db"));
    ejecuta(
        "CREATE TABLE T_ART (ID VARCHAR(10) COLLATE TSQL PRIMARY KEY, NOMBRE VARCHAR(30) COLLATE "
        "TSQL)");
    ejecuta("INSERT INTO T_ART VALUES ('1', 'uno')");
    gUsuarioLogeado = QStringLiteral("ana");
    enviados_.clear();
  }
  // The argument is pasted after FROM, so a caller may add a WHERE to the table name.
  int cuenta(const QString& tabla) { return valor("SELECT COUNT(*) FROM " + tabla).toInt(); }
};

TEST_F(Grabacion, ValoresSegunElTipoDeLaColumna) {
  ejecuta(
      "CREATE TABLE T_TIPOS (COD VARCHAR(4) COLLATE TSQL, DES VARCHAR(50) COLLATE TSQL, ACTIVO "
      "BIT, "
      "FECHA DATETIME, PRECIO NUMERIC(18,4))");
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM T_TIPOS"), rs);
  struct Caso {
    const char* campo;
    const char* valor;
    const char* literal;
  };
  // In COD, four characters wide, 1 is padded on the left to '   1', while AJP stays as it is. DES
  // is trimmed, and blanks alone become Null. For ACTIVO an empty text and No give 0, while SI and
  // even quizas give 1. A day that does not exist, 31/02/2024, becomes Null instead of an error.
  // PRECIO takes the decimal comma and is written with a point.
  const Caso casos[] = {
      {"[COD]", "1", "'   1'"},        {"COD", "AJP", "'AJP'"},
      {"DES", " abc ", "'abc'"},       {"DES", "   ", "Null"},
      {"ACTIVO", "SI", "'1'"},         {"ACTIVO", "No", "'0'"},
      {"ACTIVO", "quizas", "'1'"},     {"ACTIVO", "", "'0'"},
      {"FECHA", "31/02/2024", "Null"}, {"FECHA", "25/12/2024", "'25/12/2024'"},
      {"PRECIO", "1234,5", "1234.5"},
  };
  for (const Caso& c : casos) {
    QString campo = c.campo, v = c.valor;
    AgregaCampoPorTipo(*rs, campo, v, true);
    ASSERT_EQ(gCamposSQL.size(), 1);
    EXPECT_EQ(gCamposSQL[0].Campo, QString(c.campo).remove('[').remove(']'));
    EXPECT_EQ(gCamposSQL[0].Valor.toStdString(), c.literal) << c.campo << " " << c.valor;
  }
}

TEST_F(Grabacion, ExisteRegistroRecortaLaColumna) {
  ejecuta("INSERT INTO T_ART VALUES ('  ana  ', 'x')");
  EXPECT_TRUE(ExisteRegistro("T_ART", "ana", "ID"));
  ado::RecordsetPtr rs;
  EXPECT_TRUE(ExisteRegistro("T_ART", "", "", &rs, 8, "NOMBRE = 'uno'"));
  EXPECT_EQ(rs->Fields("ID").Value().toString(), "1");
  EXPECT_FALSE(ExisteRegistro("T_ART", "O'Hara", "ID"));
  // A key of another kind is quoted too.
  EXPECT_TRUE(ExisteRegistro("T_ART", "1", "ID", nullptr, 0));
  // Quoted, the whole text is one key that no row has. Without the quoting its OR would hold for
  // all rows and the answer would be true.
  EXPECT_FALSE(ExisteRegistro("T_ART", "9' OR '1'='1", "ID", nullptr, 0));
  EXPECT_FALSE(ExisteRegistro("T_ART", "9 OR 1=1", "ID", nullptr, 7));
}

TEST_F(Grabacion, UnLoteCorrectoSeConfirma) {
  QStringList lote{QString()};
  AgregaCampo("ID", "2", "'", true);
  AgregaCampo("NOMBRE", "d'os", "'", false);
  ArmaSentenciaSQL(gCamposSQL, lote, "T_ART", false);
  AgregaCampo("NOMBRE", "UNO", "'", true);
  ArmaSentenciaSQL(gCamposSQL, lote, "T_ART", true, "ID = '1'");
  // Both outputs start with values the save must replace, so the checks below prove that it wrote
  // them.
  bool hayError = true;
  long nro = -1;
  QString ejecutado, descripcion;
  GActualizarDatoScript(lote, hayError, nro, false, false, ejecutado, descripcion, true);
  EXPECT_FALSE(hayError);
  EXPECT_EQ(nro, 0);
  // The commit travels as a statement of its own, after the batch; ejecutado holds only the batch,
  // from BEGIN TRANSACTION on, with its statements joined by carriage returns.
  EXPECT_EQ(enviados_.last(), "COMMIT TRANSACTION");
  EXPECT_EQ(ejecutado,
            "BEGIN TRANSACTION \r\r\rINSERT INTO T_ART (ID,NOMBRE) VALUES ('2','d''os')\r"
            "UPDATE T_ART SET NOMBRE = 'UNO'  WHERE ID = '1'\r");
  EXPECT_EQ(valor("SELECT NOMBRE FROM T_ART WHERE ID = '2'").toString(), "d'os");
  EXPECT_EQ(valor("SELECT NOMBRE FROM T_ART WHERE ID = '1'").toString(), "UNO");
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  EXPECT_EQ(cuenta("AUX_ERR"), 0);
}

TEST_F(Grabacion, UnLoteVacioNoEnviaNada) {
  bool hayError = true;
  long nro = 7;
  QString ejecutado = "x", descripcion;
  // Entries made of blanks count as empty. The error flag is reset, while the number and the
  // executed text keep what the caller had in them.
  GActualizarDatoScript({"", "  ", ""}, hayError, nro, false, false, ejecutado, descripcion, true);
  EXPECT_FALSE(hayError);
  EXPECT_EQ(nro, 7);
  EXPECT_EQ(ejecutado, "x");
  EXPECT_TRUE(enviados_.isEmpty());
}

TEST_F(Grabacion, ClaveDuplicadaDeshaceTodoYDejaElError) {
  struct Caso {
    bool ignora;
    bool caja;
  };
  for (const Caso c : {Caso{false, true}, Caso{true, false}}) {
    SCOPED_TRACE(c.ignora);
    ejecuta("DELETE FROM AUX_ERR");
    // The first insert is valid and the second repeats the key from SetUp. That row '3' is missing
    // afterwards shows that the whole batch was undone, and not only the statement that failed.
    const QStringList lote{"", "INSERT INTO T_ART VALUES ('3', 'tres')", "",
                           "INSERT INTO T_ART VALUES ('1', 'otro')", ""};
    if (c.caja) cajas_->expectMsgBox(1, "2627 : ", QStringLiteral("Aviso al Operador!"));
    bool hayError = false;
    long nro = 0;
    QString ejecutado, descripcion;
    GActualizarDatoScript(lote, hayError, nro, c.ignora, false, ejecutado, descripcion, true);
    EXPECT_TRUE(hayError);
    EXPECT_EQ(nro, 2627);
    EXPECT_EQ(cuenta("T_ART WHERE ID = '3'"), 0);
    EXPECT_EQ(gDB().gCnn->tranCount(), 0);
    // The errors are cleared too; left there, they could be taken for those of a later statement.
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
    if (c.caja) {
      ASSERT_EQ(cajas_->shown().size(), 1);
      const QString texto = cajas_->shown().last().prompt;
      EXPECT_TRUE(texto.startsWith("2627 : ")) << texto.toStdString();
      EXPECT_FALSE(texto.contains("3621"));  // the closing notice is not shown
      EXPECT_TRUE(descripcion.startsWith("2627 : "));
    } else {
      // With ignora on no box is shown, but the caller still receives a description, only without
      // the number in front.
      EXPECT_FALSE(descripcion.startsWith("2627"));
      EXPECT_FALSE(descripcion.isEmpty());
    }
    ASSERT_EQ(cuenta("AUX_ERR"), 1);
    EXPECT_EQ(valor("SELECT sql FROM AUX_ERR").toString(), ejecutado);
    EXPECT_EQ(valor("SELECT Error FROM AUX_ERR").toInt(), 2627);
    EXPECT_EQ(valor("SELECT Usuario FROM AUX_ERR").toString(), "ana");
    const QString guardada = valor("SELECT Descripcion FROM AUX_ERR").toString();
    // The description is stored 250 characters wide. With ignora on it is all blanks; the number
    // and the statement are recorded in both cases.
    EXPECT_EQ(guardada.size(), 250);
    EXPECT_EQ(guardada.trimmed().isEmpty(), c.ignora);
  }
}

// A box that fails while it is being shown.
class CajaQueFalla : public dialogs::DialogHook {
 public:
  CajaQueFalla() { dialogs::installHook(this); }
  ~CajaQueFalla() override { dialogs::removeHook(this); }
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    if (title == "Aviso al Operador!") throw vb::RuntimeError(7, "Memoria insuficiente");
    // Steps aside while any other box is shown, so that MsgBox reaches the hook of the fixture
    // with its announced answers. Still installed, it would call itself without end.
    dialogs::removeHook(this);
    const int r = dialogs::MsgBox(prompt, buttons, title);
    dialogs::installHook(this);
    return r;
  }
  bool inputBox(const QString&, const QString&, const QString&, QString*) override { return false; }
};

TEST_F(Grabacion, SalirTrasUnErrorNoDejaLaTransaccionAbierta) {
  CajaQueFalla falla;
  cajas_->expectMsgBox(3, "Ha ocurrido el Siguiente Error (7) Memoria insuficiente");
  bool hayError = false;
  long nro = 99;
  QString ejecutado, descripcion;
  // The repeated key makes the save show its error box, which throws 7. A second box reports that
  // error, and the transaction must be closed all the same: no row '3' and a transaction count of
  // zero.
  GActualizarDatoScript(
      {"INSERT INTO T_ART VALUES ('3', 'tres')", "INSERT INTO T_ART VALUES ('1', 'x')"}, hayError,
      nro, false, false, ejecutado, descripcion, true);
  EXPECT_TRUE(hayError);
  EXPECT_EQ(nro, 99);  // left as it was
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  EXPECT_EQ(cuenta("T_ART"), 1);
}

TEST_F(Grabacion, MensajesDeUnaGrabacionFallida) {
  ejecuta("CREATE TABLE T_REQ (A INT NOT NULL)");
  // Provokes a real error to fill the connection's list. TrataErrorGrabacion is given the same
  // exception here and in the duplicate key check, -2147217873, so the message can only differ by
  // what that list holds: 515 for the NULL, the repeated key later.
  gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO T_REQ VALUES (NULL)"));
  ASSERT_GE(gDB().gCnn->Errors().Count(), 1);
  ASSERT_EQ(gDB().gCnn->Errors()(0).NativeError(), 515);
  cajas_->expectMsgBox(1, "Descripcion del Error: 515 - ",
                       QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
  EXPECT_EQ(TrataErrorGrabacion(vb::RuntimeError(-2147217873, "x"), "A"), 0);
  EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);

  gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO T_ART VALUES ('1', 'x')"));
  cajas_->expectMsgBox(1, "La grabacion se ha cancelado... Cambie el campo principal",
                       QStringLiteral("Clave Duplicada"));
  EXPECT_EQ(TrataErrorGrabacion(vb::RuntimeError(-2147217873, "x"), "ID"), 0);

  cajas_->expectMsgBox(1, "\r\n\r\nEn el campo: PRECIO",
                       QStringLiteral("Error en conversion de datos"));
  EXPECT_EQ(TrataErrorGrabacion(vb::RuntimeError(3421, "x"), "PRECIO"), 0);

  cajas_->expectMsgBox(5, "Ha ocurrido el Siguiente Error (13) ",
                       QStringLiteral(" - Actualizar Datos Aviso al operador!!! - 2 "));
  // The errors recognised above return 0 although their box answered 1; this one has no message of
  // its own and returns the answer of the box, here 5.
  EXPECT_EQ(TrataErrorGrabacion(vb::RuntimeError(13, "No coinciden los tipos"), "X"), 5);
}

// The server refuses the commit (as a deferred constraint would): nothing was saved.
class MotorSinCommit : public MotorGrabador {
 public:
  using MotorGrabador::MotorGrabador;
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    if (text.trimmed() != QLatin1String("COMMIT TRANSACTION"))
      return MotorGrabador::execute(text, timeout);
    // The real COMMIT is not run, so the transaction stays open in the database and the rollback
    // that follows has something to undo. A plain SELECT goes in its place.
    MotorGrabador::execute(QStringLiteral("SELECT 1"), timeout);
    ado::EngineOutcome out;
    out.errors.push_back(ado::EngineError{ado::adConstraintViolation,
                                          QStringLiteral("The COMMIT was refused."), 3902,
                                          QStringLiteral("25000"), QString()});
    return out;
  }
};

TEST_F(Grabacion, UnCommitRechazadoEsUnErrorYSeDeshace) {
  // Set before abre, because the engine is made for the connection opened there. The new database
  // has no T_ART, hence the CREATE below, and no row either.
  ado::Connection::setEngineFactory([this](const QString&) -> std::unique_ptr<ado::Engine> {
    return std::make_unique<MotorSinCommit>(&enviados_);
  });
  abre(QStringLiteral("commit.db"));
  ejecuta("CREATE TABLE T_ART (ID VARCHAR(10) COLLATE TSQL PRIMARY KEY)");
  enviados_.clear();
  QStringList lote{QString(), QStringLiteral("INSERT INTO T_ART (ID) VALUES ('9')")};
  bool hayError = false;
  long nro = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript(lote, hayError, nro, false, false, ejecutado, descripcion, false);
  EXPECT_TRUE(hayError);
  EXPECT_EQ(nro, 3902);
  EXPECT_TRUE(descripcion.contains(QStringLiteral("COMMIT was refused")));
  EXPECT_TRUE(enviados_.contains(QStringLiteral("ROLLBACK TRANSACTION")));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM T_ART").toInt(), 0);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// A batch the server refuses with the entries given.
class MotorQueRechaza : public MotorGrabador {
 public:
  MotorQueRechaza(QStringList* enviados, std::vector<ado::EngineError> errores)
      : MotorGrabador(enviados), errores_(std::move(errores)) {}
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    // Only the batch of the save begins this way. Everything else goes to the real engine, so the
    // rollback can still be carried out.
    if (!text.startsWith(QLatin1String("BEGIN TRANSACTION \r")))
      return MotorGrabador::execute(text, timeout);
    // Opens the transaction for real; otherwise the rollback would find none.
    MotorGrabador::execute(QStringLiteral("BEGIN TRANSACTION"), timeout);
    ado::EngineOutcome out;
    out.errors = errores_;
    return out;
  }

 private:
  std::vector<ado::EngineError> errores_;
};

ado::EngineError entrada(long nativo, const char* texto) {
  return {ado::adConstraintViolation, QString::fromUtf8(texto), nativo, QStringLiteral("23000"),
          QString()};
}

// Of several entries the last (the server's closing notice) is left out, whatever its
// number; a single entry is listed.
TEST_F(Grabacion, ElUltimoDeVariosErroresQuedaFueraDelMensaje) {
  struct Caso {
    std::vector<ado::EngineError> errores;
    const char* texto;
  };
  // With 547 and 515 only 547 is listed: the last is dropped by its position, although 515 is not
  // a closing notice. With three entries two remain, each ended by a line break.
  const Caso casos[] = {
      {{entrada(547, "FK"), entrada(3621, "terminated")}, "547 : FK\r\n"},
      {{entrada(547, "FK"), entrada(515, "NULL")}, "547 : FK\r\n"},
      {{entrada(2627, "PK"), entrada(8152, "trunc"), entrada(3621, "terminated")},
       "2627 : PK\r\n8152 : trunc\r\n"},
      {{entrada(3621, "terminated")}, "3621 : terminated\r\n"},
      {{entrada(515, "NULL")}, "515 : NULL\r\n"},
  };
  for (const Caso& c : casos) {
    // The factory is replaced before each abre, so that the engine made there refuses the batch
    // with the errors of its own case.
    ado::Connection::setEngineFactory([&](const QString&) -> std::unique_ptr<ado::Engine> {
      return std::make_unique<MotorQueRechaza>(&enviados_, c.errores);
    });
    abre(QStringLiteral("rechazo.db"));
    bool hayError = false;
    long nro = 0;
    QString ejecutado, descripcion;
    GActualizarDatoScript({QStringLiteral("INSERT INTO X VALUES (1)")}, hayError, nro, false, false,
                          ejecutado, descripcion, false);
    EXPECT_TRUE(hayError);
    // The number returned is that of the first entry, even when several are listed.
    EXPECT_EQ(nro, c.errores[0].nativeError);
    EXPECT_EQ(descripcion.toStdString(), c.texto);
  }
}

// A refused batch is recorded whatever its text holds, a NUL included.
TEST_F(Grabacion, UnLoteConNulRechazadoDejaSuFila) {
  const QString conNul =
      QStringLiteral("INSERT INTO T_ART VALUES ('4', 'a") + QChar(0) + QStringLiteral("b')");
  bool hayError = false;
  long nro = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript({conNul}, hayError, nro, false, false, ejecutado, descripcion, false);
  EXPECT_TRUE(hayError);
  EXPECT_EQ(cuenta("T_ART"), 1);
  ASSERT_EQ(cuenta("AUX_ERR"), 1);
  const QString guardado = valor("SELECT sql FROM AUX_ERR").toString();
  EXPECT_TRUE(guardado.contains("INSERT INTO T_ART VALUES ('4', 'a")) << guardado.toStdString();
  EXPECT_FALSE(guardado.contains(QChar(0)));
}

// The save tells which field holds the NUL, in the program's words, and writes nothing.
TEST_F(Grabacion, UnNulEnUnTextoNombraSuCampo) {
  // This insert names its columns, which lets the second value be matched with NOMBRE. The NUL
  // sits after the a of that value.
  const QString conNul = QStringLiteral("INSERT INTO T_ART (ID, NOMBRE) VALUES ('4', 'a") +
                         QChar(0) + QStringLiteral("b')");
  bool hayError = false;
  long nro = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript({conNul}, hayError, nro, false, false, ejecutado, descripcion, false);
  EXPECT_TRUE(hayError);
  EXPECT_TRUE(descripcion.contains(QStringLiteral("El campo NOMBRE contiene un carácter nulo")))
      << descripcion.toStdString();
  EXPECT_FALSE(descripcion.contains(QStringLiteral("unrecognized"))) << descripcion.toStdString();
  EXPECT_EQ(cuenta("T_ART"), 1);
}

}  // namespace
