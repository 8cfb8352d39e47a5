#pragma once
#include <QString>

namespace testing_support {

// Folder for files a test leaves to be looked at (screenshots, logs).
QString outputDir(const QString& sub = QString());

// Root of the source tree (for fixtures kept beside the tests).
QString sourceDir();

}  // namespace testing_support
