#pragma once
// The columns a table has in one database, and the group connection pointed at one target.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace exchange {

// Installation key of the group server's login password (never stored in the database).
extern const char* const kClaveGrupo;
// Installation key of one point of sale's login password: "CLAVE_TPV_" and its code.
QString ClaveInstalacionTpv(const QString& codigo);

// The column names of tabla in conexion's database, joined by ",", leaving out the names of
// excluir (any letter case); tipos receives their ADO data types, joined alike.
QString VerificaCampos(const QString& tabla, DB_Dll& conexion, const QStringList& excluir,
                       bool entreCorchetes, QString& tipos);
QString VerificaCampos(const QString& tabla, DB_Dll& conexion, const QStringList& excluir,
                       bool entreCorchetes = false);

// Points gDBGrupo at one target. Empty values come from GRP_Server, GRP_Base and GRP_User
// (also in the caller's variables) and an empty password from the installation key
// kClaveGrupo; without a password nothing is opened and the reason is shown. True when
// gDBGrupo is connected afterwards. MuestraError false: a failed open shows nothing and its
// errors stay in gDBGrupo's connection, for the caller's own words.
bool AbreConexionGrupo(QString& Servidor, QString& Base, QString& Usuario, QString& Password,
                       bool MuestraError = true);

}  // namespace exchange
