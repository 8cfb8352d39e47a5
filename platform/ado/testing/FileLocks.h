#pragma once
// Whether a process holds a lock on a file, read from the system's lock table: a connection
// in the WAL journal holds a shared lock on its database file for as long as it is open.

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace ado::testing {

inline bool holdsLock(qint64 pid, const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return false;
  // "1: POSIX  ADVISORY  READ 1234 08:01:5678 1073741826 1073742335"; a waiter has "->".
  const QString inode = QLatin1Char(':') + QString::number(qulonglong(st.st_ino));
  for (const QString& line : QString::fromLatin1(locks.readAll()).split(QLatin1Char('\n'))) {
    QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.value(1) == QLatin1String("->")) f.removeAt(1);
    if (f.value(4).toLongLong() == pid && f.value(5).endsWith(inode)) return true;
  }
  return false;
}

}  // namespace ado::testing
