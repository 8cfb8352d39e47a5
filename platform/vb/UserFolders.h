#pragma once
// The folders of the user's own: nothing the program writes for one user lands where another
// user of the machine can read it or plant a link.

#include <QString>

namespace vb {

// Creates the folder and its parents when missing; the folder itself gets mode 0700. False
// when it cannot be made, is not a folder or its mode cannot be set.
bool MakePrivateFolder(const QString& path);

// Creates the file empty with mode 0600 when it is missing (never readable by others, not even
// for a moment); an existing one is brought to 0600. False when that cannot be done.
bool MakePrivateFile(const QString& path);

// The program's temporary folder for this user, mode 0700: "orvolan" in the user's runtime
// folder (XDG_RUNTIME_DIR), else in the user's cache folder (XDG_CACHE_HOME, ~/.cache). Never
// a folder that every user shares.
QString UserTempPath();

// The program's data folder for this user, mode 0700: "orvolan" in XDG_DATA_HOME, else in
// ~/.local/share.
QString UserDataPath();

}  // namespace vb
