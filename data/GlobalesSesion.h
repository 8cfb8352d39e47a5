#pragma once
// Session values that the data layer reads; the start-up of the session sets them.

#include <QString>

extern QString gUsuarioLogeado;  // the logged-in user
extern QString gClaveUsuario;    // that user's password
// Setting SS_CONFIDENCIALIDAD of group DATOS is "SI": ledger entries are confidential.
extern bool gConfidencialidad;

// The executable's name, for error rows and messages.
QString NombreEjecutable();
