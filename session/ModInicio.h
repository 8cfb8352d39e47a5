#pragma once
// The start of a session: the command line, the connection of gDB, the user check with
// the login dialog, the access row; and its end.

#include "data/ServiciosDatos.h"
#include "session/ArgumentosProceso.h"

#include <QString>
#include <QStringList>

#include <optional>

// The value of one key of a session command line; Encontrada tells whether the key is
// there. The first "=" after the key separates it from its value; an "=" inside the value
// stays (a password may hold one).
QString LeeClaveLineaComando(const QString& Linea, const QString& Clave,
                             bool* Encontrada = nullptr);

// The address to connect to: the part after the first "/" (when there is one). A port
// after ":" stays ("HOST:1500"): the connection layer takes it.
QString ObtieneIP(const QString& Servidor);
// A server text as a message may show it: nothing past a ";", where keys of a connection
// string (a password among them) could follow.
QString ServidorEnMensaje(const QString& Servidor);

// Opens the session or ends the program (no connection, dialog cancelled, three failed
// attempts, an unexpected error).
void VerificaConexion(bool UltimoValor, QString& LineaComando, QString& CadenaConexion,
                      long UbicacionCursor);

bool UsuarioValido(QString& Usuario, QString& Clave);

// The embedded database that the process's session line names starts opening on a thread of
// its own, so that the connection finds it open; nothing for a line that names a server.
// lecturas: the SELECTs the start will run, run there once it is open (see ado::sqlite).
void AbreAntesBaseDeLaSesion(const QStringList& lecturas = {});

// The start-up timing trace; switched off in this program.
void RegistraTiempoInicio(const QString& Etiqueta, float Inicio, const QString& Detalle);
float SegundosTranscurridos(float Inicio);

void FinalizaSesion();

// Puts the login dialog in front of the installed data services, for OpenServerADODB's
// prompt.
void RegistraDialogoAcceso();
// Shows the login dialog on the values in hand; the typed values, nothing when cancelled.
std::optional<DatosConexion> PreguntaAcceso(const DatosConexion& enMano);
