#pragma once
// A local file named after a remote one, kept inside the chosen folder.

#include <QString>

namespace net {

// folder + "/" + name when name is a plain file name (no "/", "\", "..", control
// characters, not empty); otherwise an empty text and the reason in error.
QString LocalPathInside(const QString& folder, const QString& name, QString* error = nullptr);

}  // namespace net
