// Two workstations, two real processes, proposing and saving vouchers of one type on one
// database file at the same time.

#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"

#include <QFile>
#include <QProcess>
#include <QSet>

namespace {

class NumeracionConcurrente : public BaseContable {};

QStringList Lineas(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(NumeracionConcurrente, TwoStationsNeverSaveOneNumberTwiceAndLoseNone) {
  constexpr int kCadaUna = 200;
  LiberaInstanciasDB();  // the file is the stations' alone while they run
  QList<QProcess*> estaciones;
  QStringList salidas;
  for (int i = 0; i < 2; ++i) {
    salidas << dir_.filePath(QStringLiteral("estacion%1.txt").arg(i));
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(ORV_NUMERADOR),
             {ruta_, QStringLiteral("TR"), QString::number(kCadaUna), salidas.last()});
    estaciones << p;
  }
  for (QProcess* p : estaciones) {
    ASSERT_TRUE(p->waitForFinished(240000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    delete p;
  }
  QList<int> grabados;
  int tomados = 0;
  for (const QString& s : salidas) {
    int propios = 0;
    for (const QString& l : Lineas(s)) {
      if (l.startsWith("G ")) grabados << l.mid(2).toInt(), ++propios;
      if (l.startsWith("T ")) {
        ++tomados;
        EXPECT_TRUE(l.contains("ya fue grabado por otra estación; se toma el siguiente."))
            << l.toStdString();
      }
    }
    EXPECT_EQ(propios, kCadaUna) << s.toStdString();
  }
  std::sort(grabados.begin(), grabados.end());
  // The demo's book of TR starts at 1: every number from 1 to 400 exactly once.
  ASSERT_EQ(grabados.size(), 2 * kCadaUna);
  for (int i = 0; i < grabados.size(); ++i) ASSERT_EQ(grabados[i], i + 1) << "position " << i;
  AbreBaseContable(ruta_);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'TR'").toInt(), 2 * kCadaUna);
  EXPECT_EQ(valor("SELECT COUNT(DISTINCT IdComprobante) FROM ZX_ALMACEN WHERE TC = 'TR'").toInt(),
            2 * kCadaUna);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'TR'").toInt(),
            2 * kCadaUna + 1);
  RecordProperty("numeros_tomados", tomados);
}

}  // namespace
