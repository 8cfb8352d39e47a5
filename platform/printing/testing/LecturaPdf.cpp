/*
 * Runs pdftotext on the file, waiting up to a minute, and returns its output as a single line.
 */
#include "platform/printing/testing/LecturaPdf.h"

#include <QProcess>

QString TextoPdf(const QString& pdf) {
  QProcess lector;
  lector.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  lector.waitForFinished(60000);
  return QString::fromUtf8(lector.readAllStandardOutput()).simplified();
}
