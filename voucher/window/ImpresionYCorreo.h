#pragma once
// The window's print and its automatic mail over the voucher print and the voucher e-mail,
// as the program installs them.

namespace vwin {

// The test print through the voucher print; the mail of a voucher just saved as its trigger
// table says.
void InstalaImpresionYCorreo();

}  // namespace vwin
