/*
 * Installs the recording engine as the program's, makes some calls on it and compares its list of
 * calls and its kept report with what was asked.
 */
#include "platform/printing/MotorImpresion.h"

#include <gtest/gtest.h>

using printing::MotorImpresionGrabador;

TEST(MotorImpresion, RecordingEngineKeepsEveryCallInOrder) {
  printing::InstalaMotorImpresion(std::make_unique<MotorImpresionGrabador>());
  auto& motor = dynamic_cast<MotorImpresionGrabador&>(printing::gMotorImpresion());
  motor.SetDestinoSalida(motor.DestinoImpresora());
  motor.SetOpcionBooleana(true);
  motor.ImprimeReporte("Asientos", {""}, "{T.A} = '1'", "DSN=x", {"F1", "F2"}, {"", "", ""});
  motor.ValorCierre(10);
  // Values are recorded as text: the printer destination as 2 and true as 1.
  EXPECT_EQ(motor.llamadas, QStringList({"DestinoSalida=2", "OpcionBooleana=1",
                                         "ImprimeReporte=Asientos", "ValorCierre=10"}));
  ASSERT_EQ(motor.reportes.size(), 1);
  EXPECT_EQ(motor.reportes[0].seleccion, "{T.A} = '1'");
  EXPECT_EQ(motor.reportes[0].formulas, QStringList({"F1", "F2"}));
  // Takes the recorder out so that later tests do not find it installed.
  printing::InstalaMotorImpresion(nullptr);
}
