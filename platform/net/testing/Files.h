#pragma once
// Small file helpers of the network tests.

#include <QByteArray>
#include <QString>

namespace net_testing {

// Bytes (i * step + offset) mod 256: every byte value, NULs and line ends included. The HTTP
// peer serves PatternBytes(size) at /bytes.
QByteArray PatternBytes(int size, int step = 7, int offset = 3);
bool WriteBytes(const QString& path, const QByteArray& bytes);
// "<missing>" when the file cannot be read.
QByteArray ReadBytes(const QString& path);

}  // namespace net_testing
