#include "platform/testing/TestSupport.h"

#include <QDir>

namespace testing_support {

QString outputDir(const QString& sub) {
  QString base = qEnvironmentVariable("ORV_TEST_OUTPUT");
  // Run by hand: a folder of this user's, never one that every user shares.
  if (base.isEmpty()) base = QDir::homePath() + "/.cache/orvolan-test-output";
  QString path = sub.isEmpty() ? base : base + "/" + sub;
  QDir().mkpath(path);
  return path;
}

QString sourceDir() {
  QString s = qEnvironmentVariable("ORV_SOURCE_DIR");
  return s.isEmpty() ? QDir::currentPath() : s;
}

}  // namespace testing_support
