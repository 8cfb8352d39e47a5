/*
 * Runs socat to join two pseudo-terminals, each reachable through a link in a temporary folder.
 * The constructor waits for both links, and ok() tells whether they appeared. Reading happens on a
 * separate thread that collects bytes until a count, a deadline or a read error ends it.
 */
#include "platform/serial/testing/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

PtyPair::PtyPair() {
  const QString pty = QStringLiteral("pty,raw,echo=0,link=");
  socat_.start(QStringLiteral("socat"), {pty + printerEnd(), pty + readerEnd()});
  if (!socat_.waitForStarted(5000)) return;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000 && !(QFileInfo::exists(printerEnd()) && QFileInfo::exists(readerEnd())))
    QThread::msleep(10);
  ok_ = QFileInfo::exists(printerEnd()) && QFileInfo::exists(readerEnd());
}

QString PtyPair::end(const QString& name) const {
  // Adds the temporary folder's own name to the file name, so pairs in different processes get
  // different names.
  return dir_.filePath(name + QLatin1Char('_') + QFileInfo(dir_.path()).fileName());
}

PtyPair::~PtyPair() {
  if (socat_.state() == QProcess::NotRunning) return;
  socat_.kill();
  socat_.waitForFinished(3000);
}

std::future<QByteArray> PtyPair::readAsync(int count, int ms) {
  const QByteArray path = readerEnd().toLocal8Bit();
  // Opened before the thread starts, so the reader's end is already held and set to raw mode when
  // this call returns.
  const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(fd, TCSANOW, &t);
    }
  }
  // Captures plain values and not this. The returned future has to be kept: destroying it waits
  // for the thread to finish.
  return std::async(std::launch::async, [fd, count, ms] {
    QByteArray got;
    if (fd < 0) return got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < ms) {
      // Waits in slices of 50 ms so that the deadline is looked at again even when nothing
      // arrives.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0)
        got.append(buf, n);
      else if (n == 0 || errno != EAGAIN)
        break;
    }
    ::close(fd);
    return got;
  });
}
