#pragma once
// The report of a cash closure (RP_CIERRECAJA with its subreports of cash boxes and total),
// printed for one closure number with the company's name. Its definitions are compiled in.

#include <QString>

namespace mail {

// Makes the closure's report definitions reachable to the print engine. Idempotent; the
// closure's print runs it too.
void InstalaInformesCorreo();

// The closure selection: the number bare when it is one, else a quoted text.
QString SeleccionCierre(const QString& IdCierre);

// To the screen when archivo is empty, else into archivo with the file type (the mail's
// preview is HTML; the closure's mail carries no attachment). A fault of the engine is raised
// as a vb::RuntimeError.
void ImprimeCierreCaja(const QString& IdCierre, const QString& archivo, int tipo = 22);

}  // namespace mail
