/*
 * Fills the connection fields of the shared gDB object first, because the open call itself carries
 * neither path nor credentials.
 */
#include "bench/AbreBase.h"

#include "data/DB_Dll.h"

namespace bench {

void AbreGDB(const QString& ruta, const QString& usuario, const QString& clave) {
  DB_Dll& g = gDB();
  g.gServidor = QStringLiteral("sqlite");
  g.gDBName = ruta;
  g.gUsuario = usuario;
  g.gUserPassWord = clave;
  g.OpenServerADODB(false, 3, QString(), false, false);
}

}  // namespace bench
