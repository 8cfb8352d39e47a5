#pragma once
// The voucher printing road where the voucher window and the automatic mail reach it: the
// window's test print through the voucher print, and the mail's print data and report.

void InstalaImpresionPrograma();
