// The mark a save leaves in the entry names the voucher actually stored: a save that took the
// next free number, ended before its entry was archived, is not offered again at the next
// start (saving it again would store it twice).

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "voucher/window/ComandosVentana.h"
#include "voucher/window/ModAutoSaveCarga.h"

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

}  // namespace
