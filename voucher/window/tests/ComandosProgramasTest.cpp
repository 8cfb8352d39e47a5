/*
 * Checks which external programs the save and report commands start, and with which arguments. A
 * fake launcher takes the place of the real one and notes each start in gArranques, so nothing is
 * executed; the tests run a command and then read that list. The programs are empty files in the
 * temporary folder, where the starter is expected to find them.
 */
#include "voucher/window/tests/ComandosPrueba.h"

#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "session/ModLanzador.h"
#include "session/ModSesion.h"
#include "voucher/window/ProgramasVentana.h"

#include <QDir>
#include <QFile>

namespace {

using namespace dialogs;

struct Arranque {
  QString programa;
  QStringList argumentos;
};
// Global because ArrancaFalso is a free function with no fixture to write to; SetUp empties it
// before each test.
QList<Arranque> gArranques;

// Returns a nonzero process id, as a successful start would; a refused start answers 0.
qint64 ArrancaFalso(const QString& programa, const QStringList& argumentos) {
  gArranques.append({programa, argumentos});
  return 4321;
}

class Programas : public comandos_prueba::Comandos {
 protected:
  void SetUp() override {
    Comandos::SetUp();
    gArranques.clear();
    setArrancaPrograma(ArrancaFalso);
    gUsuarioLogeado = QStringLiteral("ANA");
    // A recognisable value, so that a test can search the arguments for it.
    gClaveUsuario = QStringLiteral("clave-secreta");
    gCaja = QStringLiteral("0001");
    for (const char* p : {"orvolan-posiciones-entrada", "orvolan-posiciones-salida",
                          "orvolan-etiquetas", "orvolan-reportes-stock", "etiquetas"})
      creaPrograma(QString::fromLatin1(p));
  }
  void TearDown() override {
    setArrancaPrograma(nullptr);
    gClaveUsuario.clear();
    Comandos::TearDown();
  }
  // The file can stay empty because it only has to exist. A failed ASSERT here leaves this helper,
  // not the SetUp that called it.
  void creaPrograma(const QString& nombre) {
    QFile f(QDir(dir_.path()).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString ruta(const QString& nombre) const { return QDir(dir_.path()).filePath(nombre); }
  // A save answered Yes with no test print; then the positions question when asked for.
  void Graba(int posiciones = 0) {
    cajas_->expectMsgBox(vbYes, "Confirma la Grabación?").expectMsgBox(vbNo, "Desea Imprimir");
    if (posiciones) cajas_->expectMsgBox(posiciones, "Desea Asignar Posiciones ??");
    Ejecuta(QStringLiteral("GRABAR"));
    cajas_->verify();
  }
  // The voucher's own arguments, before the session's.
  static QStringList Propios(const Arranque& a) {
    // Cuts the session's arguments off the end by their count, so it relies on their coming last
    // and on their number not depending on the value passed.
    return a.argumentos.mid(0, a.argumentos.size() - vwin::ArgumentosSesion(QString()).size());
  }
};

// The fields " 0001", "00001234 " and "A" are trimmed and joined into 000100001234A, whereas the
// deposit keeps its leading spaces. An entry packs type and voucher into one argument; an exit
// names them separately and ends each with a semicolon.
TEST_F(Programas, PositionsOfASavedVoucherGoAsSingleArguments) {
  struct Caso {
    int tipo;
    const char* deposito;
    int respuesta;  // 0: no question
    const char* programa;
    QStringList propios;
  };
  const QList<Caso> casos = {
      {0, "   1", vbYes, "orvolan-posiciones-entrada", {"@IR=000100001234A", "@DEPOSITO=   1"}},
      {1,
       "1",
       vbYes,
       "orvolan-posiciones-salida",
       {"@TC=VS;", "@IDCOMPROBANTE=000100001234A;", "@DEPOSITO=1;"}},
      {0, "   1", vbNo, nullptr, {}},
      {0, "2", 0, nullptr, {}},  // a deposit without positions
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.deposito);
    // The list and the window are shared by the cases, so the previous start has to be dropped
    // first.
    gArranques.clear();
    v.elegido = caso.tipo;
    v.PonCampo(QStringLiteral("IdDeposito"), QString::fromLatin1(caso.deposito));
    Graba(caso.respuesta);
    if (!caso.programa) {
      EXPECT_TRUE(gArranques.isEmpty());
      continue;
    }
    ASSERT_EQ(gArranques.size(), 1);
    EXPECT_EQ(gArranques[0].programa, ruta(QString::fromLatin1(caso.programa)));
    EXPECT_EQ(Propios(gArranques[0]), caso.propios);
  }
}

TEST_F(Programas, LabelsOnlyForAnIncomingVoucherWhenTicked) {
  v.codigosBarra = true;
  v.elegido = 1;  // VS takes goods out
  // No deposit is set in this test, so Graba expects no question about positions.
  Graba();
  EXPECT_TRUE(gArranques.isEmpty());

  v.elegido = 0;
  // The expected parameter pads the type to four characters before the voucher key: "IR  " and
  // then 000100001234A.
  v.PonCampos({QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral("A")});
  Graba();
  ASSERT_EQ(gArranques.size(), 1);
  EXPECT_EQ(gArranques[0].programa, ruta(QStringLiteral("orvolan-etiquetas")));
  EXPECT_TRUE(
      gArranques[0].argumentos.contains(QStringLiteral("@ParametroAdicional=IR  000100001234A;")));
}

TEST_F(Programas, TheSessionGoesWithoutThePasswordAndTheSettingNamesTheProgram) {
  // The quoted part must arrive as one argument without its quotes, ahead of the session's
  // arguments.
  fijaCfg(QStringLiteral("ProgramaReportesStock"),
          QStringLiteral("etiquetas --modo \"stock diario\""));
  Ejecuta(QStringLiteral("REPORTE"));
  ASSERT_EQ(gArranques.size(), 1);
  const Arranque& a = gArranques[0];
  EXPECT_EQ(a.programa, ruta(QStringLiteral("etiquetas")));
  EXPECT_EQ(a.argumentos.mid(0, 2), QStringList({"--modo", "stock diario"}));
  EXPECT_TRUE(a.argumentos.contains(QStringLiteral("@usuario=ANA;")));
  EXPECT_TRUE(a.argumentos.contains(QStringLiteral("@Caja=0001;")));
  // Looks for the value and also for the name Password in any case, so that an argument with the
  // name alone fails too.
  for (const QString& arg : a.argumentos) {
    EXPECT_FALSE(arg.contains(QStringLiteral("clave-secreta"))) << arg.toStdString();
    EXPECT_FALSE(arg.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
  }
}

TEST_F(Programas, RefusesProgramsOutsideTheFolderAndValuesThatAreNotCodes) {
  // An absolute path with arguments, a path that climbs out of the folder, and a plain name with
  // no file behind it.
  for (const char* ajuste : {"/bin/sh -c id", "../orvolan-reportes-stock", "no-instalado"}) {
    SCOPED_TRACE(ajuste);
    fijaCfg(QStringLiteral("ProgramaReportesStock"), QString::fromLatin1(ajuste));
    cajas_->expectMsgBox(vbOK, "no está autorizado en esta instalación.");
    Ejecuta(QStringLiteral("REPORTE"));
    cajas_->verify();
  }
  // Type, voucher and deposit, with one bad value per row: an inner space, a semicolon, shell
  // characters or an empty key. The leading spaces of "  01" are not the reason the first row is
  // refused.
  const QList<QStringList> malos = {
      {"VS", "0001 00001234A", "  01"},
      {"VS", "000100001234A", "01;x"},
      {"VS;rm", "000100001234A", "01"},
      {"VS", "000100001234A", "$(id)"},
      {"VS", "", "01"},
  };
  for (const QStringList& m : malos) {
    SCOPED_TRACE(m.join(QLatin1Char('|')).toStdString());
    cajas_->expectMsgBox(vbOK, "no son válidos para iniciar el programa.");
    EXPECT_EQ(vwin::IniciaPosicionesSalida(m[0], m[1], m[2]), 0);
    cajas_->verify();
  }
  // Checked once at the end, since neither loop may have started a program.
  EXPECT_TRUE(gArranques.isEmpty());
}

}  // namespace
