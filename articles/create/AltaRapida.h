#pragma once
// The quick creation as a voucher line's validation opens it for a code no article has: the
// code goes into the barcode box and the form is shown modally. The answer is the code of the
// article just saved (the line validates it again), or empty when nothing was saved (the line
// keeps its refusal). The form stays loaded between openings while it returned nothing.

#include <QString>

class QWidget;

QString AltaArticuloRapida(const QString& codigo, QWidget* padre = nullptr);

// Releases the loaded form (end of the session, tests).
void LiberaAltaArticuloRapida();
