// The program's start: the font configuration read on a thread of its own while the
// application object starts.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/common/FuentesLinux.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  AdelantaConfiguracionFuentes();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
