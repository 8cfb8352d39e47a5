#pragma once
// The reads of the window's start (the login, the session's settings, the voucher types, the
// numbering, the user's warehouses), with their literals blank: run on the embedded file while
// it is opened ahead, each one's translation and plan is ready when the start asks it.

#include <QStringList>

namespace vwin {

QStringList LecturasInicio();

}  // namespace vwin
