#pragma once
// The certificate authority an installation adds to the system's ones, for servers of its
// own (installation setting CA_CERTIFICADOS: a PEM file). Certificates are always checked.

#include <QString>

namespace net {

inline constexpr const char* kCaSetting = "CA_CERTIFICADOS";

// Set once at start-up from the installation setting; empty: the system's authorities only.
void SetInstallationCaFile(const QString& pemFile);
QString InstallationCaFile();

// The system's folder of trusted authorities, kept beside an added file.
QString SystemCaPath();

}  // namespace net
