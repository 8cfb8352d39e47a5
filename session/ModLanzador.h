#pragma once
// The session command line that the suite's executables hand to each other, and the
// launchers of those executables, web modules and pages.

#include <QString>
#include <QStringList>

QString LineaComandoSesion(const QString& Servidor, const QString& Base, const QString& Usuario,
                           const QString& Clave, const QString& Parametro, const QString& Caja);
// The line of the present session for a started program (gDB, gUsuarioLogeado, gCaja), with
// an empty password.
QString LineaComandoSesion(const QString& Parametro);

void MenuExes(QString& Destino, QString& Parametro, qint64& IdProceso);
void MenuExesSimple(QString& Destino, QString& Parametro, qint64& IdProceso);
bool AbreEnEdge(const QString& Comando);
QString ObtieneRutaEdge();

// A program of the suite by its bare name: its file in the program folder (the extension
// may be left out); empty for a name with a path in it or a file that is not there.
QString ProgramaEnCarpeta(const QString& nombre);

// How a program is started: program and argument list, never a shell. Tests replace it;
// answers the process id, 0 when it did not start.
using ArrancaProgramaFn = qint64 (*)(const QString& programa, const QStringList& argumentos);
void setArrancaPrograma(ArrancaProgramaFn fn);
qint64 ArrancaPrograma(const QString& programa, const QStringList& argumentos);
