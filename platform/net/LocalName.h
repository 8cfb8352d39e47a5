#pragma once
// A local file named after a remote one, kept inside the chosen folder.

#include <QString>

namespace net {

// No "/", "\", control characters, not blank, not "." or "..".
bool IsPlainFileName(const QString& name);

// folder + "/" + name when name is a plain file name; otherwise an empty text and the reason
// in error.
QString LocalPathInside(const QString& folder, const QString& name, QString* error = nullptr);

// A plain file name for a name a server gave: its last part that is one, control characters
// made "_"; empty when no part can be one ("..", "/").
QString PlainFileName(const QString& name);

}  // namespace net
