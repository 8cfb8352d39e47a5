// Four workstations saving receipts of one type into one database file at once, all
// proposing the same numbers: no save is refused, no number is saved twice, and every save a
// station reported is there with that station's lines. Each station is this test program run
// again on the child's test.

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <memory>

namespace {

using namespace choque_prueba;

constexpr char kVariable[] = "ORV_CONCURRENCIA_HIJO";

// Arguments: marca, the vouchers to save. Lines: "G numero" per save, "F message" per refused
// save command; a refused voucher is saved again, as the operator would, up to five times.
TEST(ConcurrenciaHijo, GrabaSusComprobantes) {
  const QString ruta = qEnvironmentVariable(kVariable);
  if (ruta.isEmpty()) GTEST_SKIP() << "run by ConcurrenciaGrabacion only";
  const QStringList args = qEnvironmentVariable("ORV_CONCURRENCIA_ARGS").split(' ');
  const QString marca = args.value(0);
  const int cuantos = args.value(1).toInt();
  ASSERT_TRUE(AbreEstacion(ruta));
  CajasAnotadas cajas;
  VentanaPrueba v;
  PreparaVentana(v);
  for (int n = 0; n < cuantos; ++n) {
    LlenaComprobante(v, marca, n);
    for (int vez = 0; vez < 5; ++vez) {
      const Resultado r = ComandoGrabar(v, cajas);
      std::printf(r.grabado ? "G %s\n" : "F %s\n", qPrintable(r.grabado ? r.numero : r.mensaje));
      std::fflush(stdout);
      if (r.grabado) break;
      v.AsignarNumeroComprobante();
    }
  }
}

class ConcurrenciaGrabacion : public BaseEstaciones {
 protected:
  void SetUp() override {
    BaseEstaciones::SetUp();
    LiberaInstanciasDB();  // the file is the stations' alone while they run
  }
};

TEST_F(ConcurrenciaGrabacion, StationsAreNeverRefusedNeverShareANumberAndLoseNoSave) {
  QSet<QString> todos;
  QMap<QString, QString> duenio;  // number -> the station's mark
  QStringList rechazos;
  // The vouchers of each station (scripts/prueba-completa: more).
  const int cada = qEnvironmentVariableIntValue("ORV_CONCURRENCIA_COMPROBANTES") > 0
                       ? qEnvironmentVariableIntValue("ORV_CONCURRENCIA_COMPROBANTES")
                       : 100;
  for (const int estaciones : {4}) {
    SCOPED_TRACE(estaciones);
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < estaciones; ++i) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(kVariable), ruta_);
      env.insert(QStringLiteral("ORV_CONCURRENCIA_ARGS"),
                 QStringLiteral("P%1E%2- %3").arg(estaciones).arg(i).arg(cada));
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ConcurrenciaHijo.GrabaSusComprobantes")});
      procesos.push_back(std::move(p));
    }
    for (int i = 0; i < estaciones; ++i) {
      QProcess& p = *procesos[i];
      ASSERT_TRUE(p.waitForFinished(-1));  // ctest bounds the whole run
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "station " << i;
      EXPECT_EQ(p.exitCode(), 0) << "station " << i;
      const QString marca = QStringLiteral("P%1E%2-").arg(estaciones).arg(i);
      int propios = 0;
      for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (l.startsWith("G ")) {
          const QString n = l.mid(2);
          EXPECT_FALSE(todos.contains(n)) << "number " << n.toStdString() << " reported twice";
          todos << n;
          duenio[n] = marca;
          ++propios;
        } else if (l.startsWith("F ")) {
          rechazos << l;
        }
      }
      EXPECT_EQ(propios, cada) << "station " << i;
    }
  }
  ASSERT_TRUE(AbreEstacion(ruta_));
  EXPECT_EQ(ComprobantesIncompletos().join('\n').toStdString(), "");
  auto texto = [](const QMap<QString, QString>& m) {
    std::string r;
    for (auto it = m.begin(); it != m.end(); ++it)
      r += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toStdString();
    return r;
  };
  EXPECT_EQ(texto(Observaciones()), texto(duenio))
      << "a number saved twice, lost, or not its station's";
  EXPECT_EQ(rechazos.size(), 0) << "saves refused between stations, the first: "
                                << rechazos.mid(0, 3).join('\n').toStdString();
  EXPECT_EQ(todos.size(), 4 * cada);
  RecordProperty("grabados", int(todos.size()));
  RecordProperty("rechazados", int(rechazos.size()));
}

}  // namespace
