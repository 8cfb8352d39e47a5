#pragma once
// The entries of a remote folder, read from the machine listing (MLSD) of the server.

#include <QDateTime>
#include <QList>
#include <QString>

namespace net {

struct FtpEntry {
  QString name;
  qint64 size = 0;  // past 4 GB as well
  bool isDirectory = false;
  bool readOnly = false;
  QDateTime modified;  // local time; invalid when the server gave none
};

// One entry per line; the folder itself and its parent are left out.
QList<FtpEntry> ParseMachineListing(const QByteArray& listing);

// The name filter of a listing: "*.*" and "*" take everything, else "*" and "?" wildcards,
// letter case ignored.
bool MatchesNameFilter(const QString& name, const QString& filter);

}  // namespace net
