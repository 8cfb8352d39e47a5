#include "voucher/window/tests/ComandosPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/vb/RuntimeError.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QFile>

namespace {

using comandos_prueba::Comandos;
using namespace dialogs;

// Type, branch, number and letter, with the spaces that SetUp puts around " 0001" and "00001234 "
// trimmed off.
const QString kMotivo = QStringLiteral("IR_0001-00001234A_");
const QString kArchiva = QStringLiteral("Archiva(IR_0001-00001234A_)");

struct Caja {
  int respuesta;
  const char* texto;
};

struct CasoComando {
  const char* tag;
  QList<Caja> cajas;
  QStringList llamadas;
  // Whether the notice "Grabando..." is gone afterwards; in this table only a save answered No
  // leaves it.
  bool avisoBorrado;
};

// Tags come in mixed case ("nuevo", "Grabar", "cancelar") because the commands must not depend on
// it. A voucher saved or annulled is archived before Inicializa; the focus then goes to field 3
// after a save and to field 0 after an annulment.
TEST_F(Comandos, EachCommandRunsItsStepsInOrder) {
  const QList<CasoComando> casos = {
      {"nuevo", {}, {"Inicializa", "Foco(0)"}, true},
      {"BORRAR", {{vbNo, "Confirma la baja de este registro?"}}, {}, true},
      {"BORRAR",
       {{vbYes, "Confirma la baja de este registro?"}},
       {"Datosvalidos", "ActualizarDatos", kArchiva, "Inicializa", "Foco(0)"},
       true},
      {"GRABAR", {{vbNo, "Confirma la Grabación?"}}, {}, false},
      {"Grabar",
       {{vbYes, "Total de Items:1"}, {vbNo, "Desea Imprimir un Testigo de Cargas??"}},
       {"Datosvalidos", "ActualizarDatos", kArchiva, "Inicializa", "Foco(3)"},
       true},
      {"PLANILLA", {}, {"ImportarDatos()"}, true},
      {"CONSULTAR", {}, {"cmdConsultar"}, true},
      {"CERRAR", {}, {"Descarga"}, true},
      {"CANCELAR", {{vbNo, "¿Realmente desea abandonar la carga de datos?"}}, {}, true},
      {"cancelar",
       {{vbYes, "¿Realmente desea abandonar la carga de datos?"}},
       {kArchiva, "Inicializa", "AbrirRecordset(ZX_Almacen)", "Foco(0)"},
       true},
      {"IMPRESORA", {}, {}, true},
  };
  for (const CasoComando& caso : casos) {
    SCOPED_TRACE(caso.tag);
    v.llamadas.clear();
    v.aviso = QStringLiteral("Grabando...");
    // NUEVO and BORRAR change the mode flags, so each case starts again as a new voucher;
    // otherwise its result would depend on the row before it.
    v.estado.mEsBaja = v.estado.mEsModificacion = false;
    v.estado.mEsAlta = true;
    for (const Caja& caja : caso.cajas) cajas_->expectMsgBox(caja.respuesta, caja.texto);
    Ejecuta(QString::fromUtf8(caso.tag));
    cajas_->verify();
    EXPECT_EQ(v.llamadas, caso.llamadas);
    EXPECT_EQ(v.aviso.isEmpty(), caso.avisoBorrado);
    EsperaLibre();
  }
}

TEST_F(Comandos, NewAndAnnulmentSetTheirModeFlags) {
  Ejecuta(QStringLiteral("NUEVO"));
  EXPECT_TRUE(v.estado.mEsAlta);
  EXPECT_FALSE(v.estado.mEsBaja || v.estado.mEsModificacion);

  bool grabandoAlAnular = false;
  // Sampled inside the save, because by the time the command returns the bar is enabled again and
  // the flag is down.
  v.actualizarDatos = [&] { grabandoAlAnular = v.estado.mGrabando && !v.barra->Enabled(); };
  cajas_->expectMsgBox(vbYes, "Confirma la baja", QStringLiteral("Atención!"));
  Ejecuta(QStringLiteral("BORRAR"));
  EXPECT_TRUE(grabandoAlAnular);
  EXPECT_TRUE(v.estado.mEsBaja);
  EXPECT_FALSE(v.estado.mEsAlta || v.estado.mEsModificacion);
  ASSERT_FALSE(cajas_->shown().isEmpty());
  // The second button, No, is the default, so pressing Enter alone does not annul the voucher.
  EXPECT_EQ(cajas_->shown().last().buttons, vbYesNo + vbExclamation + vbDefaultButton2);
}

// A voucher with no article is refused before anything; an article counted at 0 (an
// adjustment to nothing) is an item. Neither a save in no mode nor one whose rows are not
// found reports success or archives the entry.
TEST_F(Comandos, ASaveNeedsAnArticleAModeAndItsRowsStored) {
  v.grilla->SetTextMatrix(1, 0, QString());
  cajas_->expectMsgBox(vbOK, "El comprobante no tiene artículos");
  Ejecuta(QStringLiteral("GRABAR"));
  // Not even Datosvalidos has run: the refusal comes before the confirmation and the checks.
  EXPECT_TRUE(v.llamadas.isEmpty());
  EsperaLibre();

  v.grilla->SetTextMatrix(1, 0, QStringLiteral("101"));
  // The same line counted as one item with quantity 5 and counts as 0 here, yet the save goes on:
  // it is the article, not the total shown, that decides whether the voucher is empty.
  v.grilla->SetTextMatrix(1, 8, QStringLiteral("0"));
  v.estado.mEsAlta = false;
  cajas_->expectMsgBox(vbYes, "Total de Items:0");
  cajas_->expectMsgBox(vbOK, "no está en alta ni en modificación");
  Ejecuta(QStringLiteral("GRABAR"));
  // The mode is checked after Datosvalidos and before ActualizarDatos, so nothing has been written
  // when the box appears.
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos"}));
  EsperaLibre();

  v.llamadas.clear();
  v.estado.mEsAlta = true;
  c.escrito = [] { return false; };
  cajas_->expectMsgBox(vbYes, "Total de Items:0");
  cajas_->expectMsgBox(vbOK, "no se encontraron sus movimientos");
  Ejecuta(QStringLiteral("GRABAR"));
  // Neither Archiva nor Inicializa follows, so the voucher stays on screen and its entry is kept.
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "ActualizarDatos"}));
  EsperaLibre();
  cajas_->verify();
}

// A window in no mode that still shows the number it proposed saves a new voucher (the check
// of the number, while saving, leaves the mode of a number stored meanwhile alone); a number
// typed over the proposal, or a return or a request, which bear another voucher's number, is
// still refused.
TEST_F(Comandos, ASaveInNoModeIsNewOnlyUnderTheProposedNumberOfAnOrdinaryType) {
  v.AgregaTipo(QStringLiteral("DVPE"), QStringLiteral("DEVOLUCION DE PARTE"));
  v.AgregaTipo(QStringLiteral("SPNL"), QStringLiteral("SOLICITUD"));
  // The window shows 000100001234A in each case. Only the first row has both an ordinary type and
  // a proposal equal to that number; the others break one of the two conditions.
  const struct {
    const char* tipo;
    const char* propuesto;
    bool nuevo;
  } casos[] = {
      {"IR", "000100001234A", true},
      {"IR", "000100001235A", false},  // typed over
      {"IR", "", false},               // a type whose number is the supplier's
      {"DVPE", "000100001234A", false},
      {"SPNL", "000100001234A", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.tipo) + " " + caso.propuesto);
    ASSERT_TRUE(v.EligeTipo(QString::fromLatin1(caso.tipo)));
    // A pass that saves turns mEsAlta on, so it is put back for the next one.
    v.estado.mEsAlta = false;
    v.estado.mNumeroPropuesto = QString::fromLatin1(caso.propuesto);
    v.llamadas.clear();
    cajas_->expectMsgBox(vbYes, "Confirma la Grabación?");
    if (caso.nuevo)
      cajas_->expectMsgBox(vbNo, "Testigo de Cargas");
    else
      cajas_->expectMsgBox(vbOK, "no está en alta ni en modificación");
    Ejecuta(QStringLiteral("GRABAR"));
    cajas_->verify();
    // The save itself switches the window to a new voucher; a refused one leaves it in no mode.
    EXPECT_EQ(v.estado.mEsAlta, caso.nuevo);
    EXPECT_EQ(v.llamadas.contains(QStringLiteral("ActualizarDatos")), caso.nuevo);
    EsperaLibre();
  }
}

TEST_F(Comandos, ARefusedCheckOrSaveKeepsTheVoucherAndFreesTheBar) {
  // The whole-voucher check refuses: nothing is saved; with a template the grid gets the focus.
  v.estado.mModelo = QStringLiteral("SEMANAL");
  v.datosValidos = [] { return false; };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?");
  Ejecuta(QStringLiteral("GRABAR"));
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "Foco(Grilla)"}));
  EsperaLibre();
  // The entry is kept as the window holds it, to go on from after a crash.
  QFile entrada(vwin::ObtieneArchivoAutosave());
  ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
  // The line break before ROW ties the match to the start of a record, whose first cell is the
  // article.
  EXPECT_TRUE(entrada.readAll().contains("\r\nROW|101|")) << entrada.fileName().toStdString();

  // The save refuses without a duplicate key: no print, no programs, no archive.
  v.llamadas.clear();
  v.estado.mModelo.clear();
  v.datosValidos = {};
  v.actualizarDatos = [&] { v.estado.mHayError = true; };
  v.estado.pLlamadaInterna = true;
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?");
  Ejecuta(QStringLiteral("GRABAR"));
  // With mHayError set but not mCpteDuplicado there is no new number and no second try. The focus
  // goes to field 3 because the template was cleared, and no Descarga appears although
  // pLlamadaInterna is set.
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "ActualizarDatos", "Foco(3)"}));
  EsperaLibre();

  // The annulment's check refuses: no annulment.
  v.llamadas.clear();
  v.datosValidos = [] { return false; };
  cajas_->expectMsgBox(vbYes, "Confirma la baja");
  Ejecuta(QStringLiteral("BORRAR"));
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos"}));
  EsperaLibre();
}

// The first save sets both flags (1 < 2), the numbering moves 1234 to 1235, and the second save
// clears them (2 < 2 is false). From then on the new number is the one archived and shown.
TEST_F(Comandos, ADuplicateKeyTakesANewNumberAndSavesAgain) {
  int numero = 1234;
  v.asignarNumero = [&] {
    v.PonCampo(QStringLiteral("NUMERO"), QString::number(++numero).rightJustified(8, '0'));
  };
  int intentos = 0;
  v.actualizarDatos = [&] { v.estado.mHayError = v.estado.mCpteDuplicado = ++intentos < 2; };
  // Clears the fields as a real start of a voucher would, which proves that the closing box takes
  // its number from mNumeroAsignado and not from the screen.
  v.inicializa = [&] { v.PonCampos({}); };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbNo, "Desea Imprimir un Testigo de Cargas??")
      .expectMsgBox(vbOK, "El numero asignado es:  0001 00001235A",
                    QStringLiteral("Aviso al Operador"));
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "ActualizarDatos", "AsignarNumeroComprobante",
                                     "ActualizarDatos", "Archiva(IR_0001-00001235A_)", "Inicializa",
                                     "Foco(3)"}));
  // Emptied once shown, or the next save would announce this number again.
  EXPECT_TRUE(v.estado.mNumeroAsignado.isEmpty());
  EsperaLibre();
}

TEST_F(Comandos, ThreeDuplicateKeysStopTheSaveWithTheLastNumberKept) {
  int numero = 1234;
  v.asignarNumero = [&] {
    v.PonCampo(QStringLiteral("NUMERO"), QString::number(++numero).rightJustified(8, '0'));
  };
  // Each failed save is followed by a new number, the third included: 1235, 1236 and 1237. The
  // last one is therefore on screen but has not been tried yet.
  v.actualizarDatos = [&] { v.estado.mHayError = v.estado.mCpteDuplicado = true; };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbOK, "Comprobante duplicado, verifique la numeracion y vuelva a grabar!!!");
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  EXPECT_EQ(v.llamadas.count(QStringLiteral("ActualizarDatos")), 3);
  EXPECT_EQ(v.llamadas.count(QStringLiteral("AsignarNumeroComprobante")), 3);
  EXPECT_FALSE(v.llamadas.contains(QStringLiteral("Inicializa")));
  EXPECT_EQ(v.estado.mNumeroAsignado, QStringLiteral(" 0001 00001237A"));
  EsperaLibre();

  // The next save that gets through shows the number taken before.
  v.actualizarDatos = [&] { v.estado.mHayError = v.estado.mCpteDuplicado = false; };
  // This save goes through at its first try, so the number shown can only be the 1237 left by the
  // previous command.
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbNo, "Desea Imprimir")
      .expectMsgBox(vbOK, "El numero asignado es:  0001 00001237A");
  Ejecuta(QStringLiteral("GRABAR"));
}

TEST_F(Comandos, AFaultInTheSaveGoesToTheErrorBoxAndTheBarIsFreedHoweverItEnds) {
  // Left at the error box: nothing after the save runs, and the bar is free again.
  v.actualizarDatos = [] { vb::Raise(3021, QStringLiteral("No hay registro actual")); };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbAbort, "No hay registro actual");
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  // Guards the next line, since last() must not be called on an empty list.
  ASSERT_FALSE(cajas_->shown().isEmpty());
  EXPECT_TRUE(cajas_->shown().last().title.contains(QStringLiteral("UtilKor1_click")));
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "ActualizarDatos"}));
  EsperaLibre();

  // Retry runs the save again; error 5 passes over silently.
  v.llamadas.clear();
  int veces = 0;
  // Raises the error on the first call only, so that answering Retry can succeed.
  v.actualizarDatos = [&] {
    if (++veces == 1) vb::Raise(3021, QStringLiteral("No hay registro actual"));
  };
  v.inicializa = [] { vb::RaiseInvalidCall(); };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbRetry, "No hay registro actual")
      .expectMsgBox(vbNo, "Desea Imprimir");
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  // Retry resumes at the step that failed: ActualizarDatos appears twice but Datosvalidos once.
  // The error 5 raised in Inicializa shows no box, and the next step, the focus, still runs.
  EXPECT_EQ(v.llamadas, QStringList({"Datosvalidos", "ActualizarDatos", "ActualizarDatos", kArchiva,
                                     "Inicializa", "Foco(3)"}));
  EsperaLibre();

  // The end of the program passes through, with the bar freed first.
  v.actualizarDatos = [] { throw vb::EndOfProgram(); };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?");
  // EndOfProgram must reach the caller instead of the error box, and the bar has to be freed while
  // it passes.
  EXPECT_THROW(Ejecuta(QStringLiteral("GRABAR")), vb::EndOfProgram);
  EsperaLibre();
  v.actualizarDatos = [] { throw vb::EndOfProgram(); };
  cajas_->expectMsgBox(vbYes, "Confirma la baja");
  // The annulment has to free the bar in the same way as the save.
  EXPECT_THROW(Ejecuta(QStringLiteral("BORRAR")), vb::EndOfProgram);
  EsperaLibre();
}

TEST_F(Comandos, NoCommandStartsWhileASaveRuns) {
  QStringList durante;
  v.actualizarDatos = [&] {
    // Keys (F2, Esc, F3, F10, F5, F4) while the save pumps events, and the window's close.
    for (int tecla : {113, 27, 114, 121, 116, 115}) v.barra->KeyAnalisis(tecla);
    v.barra->ClickItem(v.barra->FindItem(QStringLiteral("NUEVO")));
    // Goes straight to the command without passing through the bar, so it meets the command's own
    // guard, the source of the one "PROCESANDO ESPERE...!" box. The keys and the click before it
    // reach a disabled bar and must show nothing.
    Ejecuta(QStringLiteral("CANCELAR"));
    // Copied while the save is still running, because the archiving and the next voucher add their
    // steps later.
    durante = v.llamadas;
  };
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbOK, "PROCESANDO ESPERE...!", QStringLiteral("ATENCION"))
      .expectMsgBox(vbNo, "Desea Imprimir");
  // Started with F2 through the bar, so the whole path from key to click signal to command is
  // covered.
  v.barra->KeyAnalisis(113);
  cajas_->verify();
  EXPECT_EQ(durante, QStringList({"Datosvalidos", "ActualizarDatos"}));
  EsperaLibre();

  // Once it has ended, the keys work again.
  v.llamadas.clear();
  v.barra->KeyAnalisis(114);
  EXPECT_EQ(v.llamadas, QStringList({"Inicializa", "Foco(0)"}));
}

TEST_F(Comandos, CancelArchivesTheEntryUnderItsTypeAndNumber) {
  EXPECT_EQ(c.MotivoArchivo(), kMotivo);
  v.elegido = 1;
  // Without a letter the archive name ends right after the number: 00001234_.
  v.PonCampo(QStringLiteral("LETRA"), QString());
  v.estado.pLlamadaInterna = true;
  cajas_->expectMsgBox(vbYes, "abandonar", QStringLiteral("Aviso al Operador"));
  Ejecuta(QStringLiteral("CANCELAR"));
  // pLlamadaInterna adds the final Descarga: a window opened by another one closes after
  // cancelling.
  EXPECT_EQ(v.llamadas, QStringList({"Archiva(VS_0001-00001234_)", "Inicializa",
                                     "AbrirRecordset(ZX_Almacen)", "Foco(0)", "Descarga"}));
}

// Stands in for the printing service and writes each request as one text with its parts separated
// by bars. It keeps a reference to the test's list, so nothing may be printed through it once that
// list is gone.
class ImpresionGrabada : public vwin::ImpresionComprobantes {
 public:
  explicit ImpresionGrabada(QStringList& llamadas) : llamadas_(llamadas) {}
  void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                           const QString& IdComplemento, const QString& Reporte,
                           QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                           bool o1, bool o2, const QString& t1, const QString& t2, bool o3, bool o4,
                           vwin::DestinoImpresion destino) override {
    llamadas_ << QStringList(
                     {TC, IdComprobante, IdComplemento, Reporte, Seleccion,
                      QString::number(Formulas.size() + Encabezado.size()),
                      QString::number(o1) + QString::number(o2) + t1 + t2 + QString::number(o3) +
                          QString::number(o4),
                      destino == vwin::DestinoImpresion::Pantalla ? "Pantalla" : "Impresora"})
                     .join(QLatin1Char('|'));
  }

 private:
  QStringList& llamadas_;
};

TEST_F(Comandos, TheTestPrintGoesToTheScreenThroughThePrintEngine) {
  // Without a printing service of its own the report goes to the print engine, and the save
  // goes on.
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
      .expectMsgBox(vbYes, "Desea Imprimir un Testigo de Cargas??", QStringLiteral("Atención!"));
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  EXPECT_TRUE(v.llamadas.contains(QStringLiteral("Inicializa")));

  QStringList impresas;
  vwin::InstalaImpresionComprobantes(std::make_unique<ImpresionGrabada>(impresas));
  // A transfer changes the report from STK5 to STK7; the selection and the destination stay the
  // same.
  for (bool transferencia : {false, true}) {
    v.estado.pEsTransferencia = transferencia;
    cajas_->expectMsgBox(vbYes, "Confirma la Grabación?").expectMsgBox(vbYes, "Desea Imprimir");
    Ejecuta(QStringLiteral("GRABAR"));
  }
  const QString seleccion =
      QStringLiteral("{ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = '000100001234A'");
  EXPECT_EQ(impresas, QStringList({"STK5|000100001234A|0|STK5|" + seleccion + "|0|1000|Pantalla",
                                   "STK7|000100001234A|0|STK7|" + seleccion + "|0|1000|Pantalla"}));
  // The cast holds only if the engine in use is the recording one; the assertion stops the test
  // before a null pointer is used.
  auto* motor = dynamic_cast<printing::MotorImpresionGrabador*>(&printing::gMotorImpresion());
  ASSERT_NE(motor, nullptr);
  // This call comes from the first save, made before ImpresionGrabada was installed, since that
  // service only fills its own list.
  EXPECT_TRUE(motor->llamadas.contains(
      QStringLiteral("DestinoSalida=%1").arg(printing::MotorImpresionGrabador::kPantalla)));
}

}  // namespace
