#pragma once
// The voucher window's test print through the voucher print (the automatic mail reaches the
// voucher print by itself).

void InstalaImpresionPrograma();
