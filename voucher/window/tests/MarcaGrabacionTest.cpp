// The mark a save leaves in the entry names the voucher actually stored: a save that took the
// next free number, ended before its entry was archived, is not offered again at the next
// start (saving it again would store it twice).

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "voucher/window/AutoSaveFormato.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QFile>

namespace {

using namespace choque_prueba;

class MarcaGrabacion : public BaseEstaciones {};

TEST_F(MarcaGrabacion, ASaveThatTookTheNextNumberIsNotOfferedAgain) {
  ASSERT_TRUE(AbreEstacion(ruta_));
  CajasAnotadas cajas;
  VentanaPrueba v, otra;
  PreparaVentana(v);
  PreparaVentana(otra);
  LlenaComprobante(v, QStringLiteral("M1-"), 0);
  LlenaComprobante(otra, QStringLiteral("M2-"), 1);
  const QString propuesto = v.Campo(QStringLiteral("NUMERO")).trimmed();
  ASSERT_EQ(otra.Campo(QStringLiteral("NUMERO")).trimmed(), propuesto);
  // Another station stores the number this window holds.
  const Resultado primera = ComandoGrabar(otra, cajas);
  ASSERT_TRUE(primera.grabado) << primera.mensaje.toStdString();
  vwin::ArchivaAutosave(QStringLiteral("OTRA_"));

  // This window's save takes the next number and ends right after its commit, before the
  // entry is archived.
  vwin::GrabaAutosave(v, true);
  vwin::ComandosVentana comandos(v);
  bool grabado = false;
  comandos.archiva = [&](const QString&) { grabado = true; };
  QString tag = QStringLiteral("GRABAR");
  comandos.UtilKor1_click(tag);
  ASSERT_TRUE(grabado) << cajas.vistas.join('\n').toStdString();
  ASSERT_NE(Observaciones().key(QStringLiteral("M1-")), propuesto);
  ASSERT_FALSE(Observaciones().key(QStringLiteral("M1-")).isEmpty());

  // The next start.
  vwin::LiberaAutosave();
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
}

// The mark is written without the digest the throttle compares: the entry written next, the
// same voucher seconds later, still replaces it (the marked entry must not stand for it).
TEST_F(MarcaGrabacion, TheEntryWrittenRightAfterTheMarkReplacesIt) {
  ASSERT_TRUE(AbreEstacion(ruta_));
  VentanaPrueba v;
  PreparaVentana(v);
  LlenaComprobante(v, QStringLiteral("M1-"), 0);
  auto clave = [] {
    QFile f(vwin::ObtieneArchivoAutosave());
    vwin::autosave::Carga c;
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !vwin::autosave::LeeCarga(f.readAll(), c, error))
      return QStringLiteral("(unreadable)");
    return c.grabandoClave;
  };
  vwin::GrabaAutosave(v, true);
  vwin::MarcaGrabacionAutosave(v);
  ASSERT_EQ(clave(), v.NumeroComprobante());
  vwin::GrabaAutosave(v, false);
  EXPECT_EQ(clave(), QString());
}

}  // namespace
