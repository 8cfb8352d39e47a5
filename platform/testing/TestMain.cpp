#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  // Widget tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The user's own folders (temporary files, the error log) belong to this run alone: nothing
  // lands in the home of whoever runs the tests, and parallel runs never meet. The temporary
  // folder too: what a station the test kills leaves behind goes with this run's folder.
  QTemporaryDir usuario;
  if (usuario.isValid()) {
    for (const char* xdg : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
      const QString carpeta = usuario.filePath(QString::fromLatin1(xdg));
      QDir().mkdir(carpeta,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      qputenv(xdg, QFile::encodeName(carpeta));
    }
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
