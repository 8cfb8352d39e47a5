#pragma once
// The statistics database (gDBKV) and the central-server connection (gDBRemota).

#include <QString>

extern QString gServidorRemoto;
extern QString gBaseRemota;
extern QString gUsuarioRemoto;
extern QString gClaveRemota;

void VerificaConexionKV();
bool ConexionBaseRemota(QString& Servidor, QString& Base, QString& Usuario, QString& Clave,
                        QString& Terminal, QString& Puerto, bool Sinuso = true);
