/*
 * Starts the maintenance program that belongs to a table. The table's name picks a settings key
 * and a parameter, Cfg reads the menu entry under that key, and MenuExes receives it with the
 * prefix SHELL:. A table without a case of its own uses the general key and passes its name.
 */
#include "lookup/Lib_FrmCons3Nuevo.h"

#include "session/ModConfiguracion.h"
#include "session/ModLanzador.h"

void AbreMantenimiento(const QString& tabla) {
  auto es = [&](const char* t) {
    return tabla.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
  };
  QString clave = QStringLiteral("MenuTablasReferencia");
  QString parametro = tabla;
  if (es("VT_CLIENTES") || es("VT_PROVEEDORES")) {
    clave = QStringLiteral("MenuClientesProveedores");
    parametro = es("VT_CLIENTES") ? QStringLiteral("1") : QStringLiteral("0");
  } else if (es("V_TA_TECNICOS")) {
    clave = QStringLiteral("MenuTecnicos");
    parametro.clear();
  } else if (es("V_TA_VENDEDORES")) {
    clave = QStringLiteral("MenuVendedores");
    parametro.clear();
  } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
    clave = QStringLiteral("MenuArticulos");
    parametro.clear();
  }
  const QString menu = Cfg(clave, QStringLiteral("DATOS")).trimmed();
  // Without a configured menu entry nothing is started.
  if (menu.isEmpty()) return;
  QString destino = QStringLiteral("SHELL:") + menu;
  qint64 id = 0;
  MenuExes(destino, parametro, id);
}
