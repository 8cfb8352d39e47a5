#pragma once
// The registered connections of BASES.TXT (one a line: name, database, user, enciphered
// password, server text) and the secondary company connection gDBSecundaria.

#include <QString>

extern QString gArchivoBases;
extern QString gServidorSecundario;
extern QString gBaseSecundaria;
extern QString gPuertoSecundario;

void AgregaBaseArchivo(const QString& Nombre, const QString& Base, const QString& Usuario,
                       const QString& Clave, const QString& Servidor, const QString& Direccion,
                       bool& Oracle);
void BuscaBaseArchivo(const QString& Nombre, QString& NombreEntrada, QString& Base,
                      QString& Usuario, QString& Clave, QString& Servidor, QString& Archivo);
void ConectaBaseSecundaria();
QString SeparaServidorPuerto(QString& Servidor, const QString& Sinuso = QString());
void GuardaServidorRemoto(const QString& Sinuso, const QString& Host);

// The lines of the file, split at CR LF, CR alone or LF; none when it is missing.
QStringList LineasArchivoBases(const QString& Archivo);
// The default path: the program folder + "BASES.TXT".
QString RutaArchivoBases();
