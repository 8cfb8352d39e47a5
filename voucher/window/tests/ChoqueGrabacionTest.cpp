// A workstation killed (SIGKILL) at a random moment while it saves vouchers one after
// another: no voucher is left partly saved, the file stays sound, every save it reported
// is there, and the entry it was saving is offered back at the next start. The station is
// this test program run again on the child's test. An entry killed after its save's commit
// is archived at the next start instead of being offered again.

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

using namespace choque_prueba;

constexpr char kVariable[] = "ORV_CHOQUE_HIJO";
constexpr char kMarca[] = "ORV_CHOQUE_MARCA";

// Lines of the child: "LISTO" once open, "E n" when entry n is in the auto-save file, "G
// numero" once its save is committed, "F message" for a save that was refused.
TEST(ChoqueHijo, GrabaHastaQueLoMaten) {
  const QString ruta = qEnvironmentVariable(kVariable);
  if (ruta.isEmpty()) GTEST_SKIP() << "run by ChoqueGrabacion only";
  const QString marca = qEnvironmentVariable(kMarca);
  ASSERT_TRUE(AbreEstacion(ruta));
  CajasAnotadas cajas;
  VentanaPrueba v;
  PreparaVentana(v);
  std::printf("LISTO\n");
  std::fflush(stdout);
  for (int n = 0; n < 100000; ++n) {
    LlenaComprobante(v, marca, n);
    vwin::GrabaAutosave(v, true);
    std::printf("E %d\n", n);
    std::fflush(stdout);
    const Resultado r = ComandoGrabar(v, cajas);
    std::printf(r.grabado ? "G %s\n" : "F %s\n", qPrintable(r.grabado ? r.numero : r.mensaje));
    std::fflush(stdout);
    if (r.grabado) vwin::ArchivaAutosave(QStringLiteral("IR_") + r.numero + '_');
  }
}

class ChoqueGrabacion : public BaseEstaciones {
 protected:
  void SetUp() override {
    BaseEstaciones::SetUp();
    LiberaInstanciasDB();
  }

  // Runs the station until it has saved for a random time, kills it, and answers its lines.
  QStringList MataEstacion(const QString& marca) {
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable), ruta_);
    env.insert(QString::fromLatin1(kMarca), marca);
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ChoqueHijo.GrabaHastaQueLoMaten")});
    if (!hijo.waitForStarted(10000)) return {QStringLiteral("no arrancó")};
    QByteArray salida;
    while (!salida.contains("LISTO") && hijo.waitForReadyRead(20000)) salida += hijo.readAll();
    QThread::msleep(QRandomGenerator::global()->bounded(300));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    hijo.waitForFinished(10000);
    salida += hijo.readAll();
    if (hijo.exitStatus() != QProcess::CrashExit) salida += "\nterminó sola";
    return QString::fromUtf8(salida).split('\n', Qt::SkipEmptyParts);
  }
};

TEST_F(ChoqueGrabacion, AKilledStationLeavesNoVoucherHalfSavedAndItsEntryIsOfferedBack) {
  const int vueltas = qEnvironmentVariableIntValue("ORV_CHOQUE_VUELTAS") > 0
                          ? qEnvironmentVariableIntValue("ORV_CHOQUE_VUELTAS")
                          : 20;
  int grabados = 0, interrumpidos = 0, yaGrabados = 0;
  for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
    SCOPED_TRACE(vuelta);
    const QString marca = QStringLiteral("C%1-").arg(vuelta);
    const QStringList lineas = MataEstacion(marca);
    ASSERT_TRUE(lineas.contains(QStringLiteral("LISTO"))) << lineas.join('\n').toStdString();
    QStringList numeros;
    int enCurso = -1;  // the entry in the file whose save was not reported
    for (const QString& l : lineas) {
      if (l.startsWith("E ")) enCurso = l.mid(2).toInt();
      if (l.startsWith("G ")) numeros << l.mid(2), enCurso = -1;
      EXPECT_FALSE(l.startsWith("F ")) << l.toStdString();
      EXPECT_NE(l, QStringLiteral("terminó sola"));
    }
    grabados += numeros.size();

    // The next start.
    ASSERT_TRUE(AbreEstacion(ruta_));
    EXPECT_EQ(ComprobantesIncompletos().join('\n').toStdString(), "");
    EXPECT_EQ(Integridad(ruta_).toStdString(), "ok");
    const QMap<QString, QString> guardados = Observaciones();
    for (const QString& n : numeros) EXPECT_EQ(guardados.value(n), marca) << n.toStdString();
    // An entry whose save was not reported is offered back, unless its voucher was stored
    // (killed between the commit and the archiving): then it is archived, not offered, since
    // saving it again would store it twice.
    const bool guardado =
        enCurso >= 0 && gDB().ExisteEnTabla(QStringLiteral("ZX_ALMACEN"),
                                            marca + QString::number(enCurso) + QLatin1Char('A'),
                                            QStringLiteral("NroLote"));
    const bool pendiente = vwin::ExisteCargaPendiente();
    if (guardado) {
      ++yaGrabados;
      EXPECT_FALSE(pendiente) << "entry " << enCurso << " offered back though saved";
    } else if (enCurso >= 0) {
      EXPECT_TRUE(pendiente) << "entry " << enCurso << " neither offered back nor saved";
      ++interrumpidos;
      VentanaPrueba recuperada, esperada;
      PreparaVentana(esperada);
      LlenaComprobante(esperada, marca, enCurso);
      ASSERT_TRUE(vwin::RecuperaAutosave(recuperada));
      for (long f = 1; f < esperada.Grilla().Rows(); ++f)
        for (int k : {0, 8, 24, 25})
          EXPECT_EQ(recuperada.Grilla().TextMatrix(f, k), esperada.Grilla().TextMatrix(f, k))
              << f << "," << k;
      EXPECT_EQ(recuperada.Campo(QStringLiteral("ControladoPor")), marca);
    }
    vwin::LiberaAutosave();  // the next station takes the same entry name
    LiberaInstanciasDB();
  }
  EXPECT_GT(grabados, 0) << "the stations were killed before any save";
  RecordProperty("grabados", grabados);
  RecordProperty("interrumpidos", interrumpidos);
  RecordProperty("ya_grabados", yaGrabados);
}

}  // namespace
