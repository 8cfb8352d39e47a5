#pragma once
// The registered connections of BASES.TXT (one a line: name, database, user, enciphered
// password, server text) and the secondary company connection gDBSecundaria.

#include <QString>

extern QString gArchivoBases;
extern QString gServidorSecundario;
extern QString gBaseSecundaria;
extern QString gPuertoSecundario;

// Appends one entry. A field the file cannot keep (see MotivoCampoBases) raises error 5
// with the reason and writes nothing.
void AgregaBaseArchivo(const QString& Nombre, const QString& Base, const QString& Usuario,
                       const QString& Clave, const QString& Servidor, const QString& Direccion,
                       bool& Oracle);
// Without a line of that name the out-parameters come back empty.
void BuscaBaseArchivo(const QString& Nombre, QString& NombreEntrada, QString& Base,
                      QString& Usuario, QString& Clave, QString& Servidor, QString& Archivo);
void ConectaBaseSecundaria();
QString SeparaServidorPuerto(QString& Servidor, const QString& Sinuso = QString());
void GuardaServidorRemoto(const QString& Sinuso, const QString& Host);

// Why a field cannot be written to the file, empty when it can: the file has no quoting,
// holds one entry a line and is read in the workstation's code page (Windows-1252), so a
// comma, a line break or a character outside that code page would never be found again.
QString MotivoCampoBases(const QString& Campo, const QString& Valor);

// The file and the port part that AgregaBaseArchivo uses, set for a scope and given back
// at its end (a port split off another server's text is not added to this one).
class DestinoBases {
 public:
  DestinoBases(const QString& archivo, const QString& puerto);
  ~DestinoBases();
  DestinoBases(const DestinoBases&) = delete;
  DestinoBases& operator=(const DestinoBases&) = delete;

 private:
  QString archivo_;
  QString puerto_;
};

// The lines of the file, split at CR LF, CR alone or LF; none when it is missing.
QStringList LineasArchivoBases(const QString& Archivo);
// The default path: the program folder + "BASES.TXT".
QString RutaArchivoBases();
