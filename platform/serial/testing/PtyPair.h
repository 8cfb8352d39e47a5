#pragma once
// A socat pty pair standing for a serial ticket printer: the program writes to one end, the
// test reads what arrives at the other.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <future>

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();  // socat is stopped whatever the test did

  bool ok() const { return ok_; }
  // Names of their own: Qt locks a serial port by its file name, across processes.
  QString printerEnd() const { return end(QStringLiteral("impresora")); }
  QString readerEnd() const { return end(QStringLiteral("lector")); }

  // Reads the other end on a thread of its own until count bytes came or ms passed; start it
  // before writing, so that the writer never waits on a full pty.
  std::future<QByteArray> readAsync(int count, int ms);

 private:
  QString end(const QString& name) const;

  QTemporaryDir dir_;
  QProcess socat_;
  bool ok_ = false;
};
