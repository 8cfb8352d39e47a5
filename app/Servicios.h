#pragma once
// The one place where the program installs the real services of every layer: the data
// layer's windows (reconnection, file picker, end of the program) with the session's login
// dialog in front, the session's notice, form styling and web opener from ui/common, and
// the voucher numbering and ledger entries of accounting/ for the stock posting.

void InstalaServiciosPrograma();
