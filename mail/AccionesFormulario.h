#pragma once
// What the mail form's buttons do to its values: the address book's choice, the files
// picked to attach, opening an attachment, and the mail of an HTML file to an account.

#include "mail/FormularioEnviar.h"

namespace mail {

// The address book's ticked addresses (none: "Para" emptied, the list kept).
void EligeDestinos(FormularioEnviar& f, const QStringList& valores);
// Appends the picked paths to txtAttach, ";" between them; the form may open them.
void AgregaAdjuntos(FormularioEnviar& f, const QStringList& rutas);
// Opens the file with the desktop's program for it, only when it is an existing file of the
// work folder or one the user picked; anything else is refused with a message. True when it
// was handed over.
bool AbrirAdjunto(const FormularioEnviar& f, const QString& QueArchivo, bool MostrarVentana);
// Prepares the mail of an HTML file to an account: the account's address, the user's own
// sender, the file's text as the message, the file and its style sheet attached. False
// when Arch is empty (nothing more to do).
bool EnviarMail_Especial(FormularioEnviar& f, const QString& Cuenta, const QString& Arch);

}  // namespace mail
