#pragma once
// App.Path: the program folder.

#include <QString>

namespace vb {

// The folder named by ORVOLAN_DIR (trimmed) when it is set, else the executable's folder
// (the current folder when there is no application object yet).
QString AppPath();

}  // namespace vb
