#pragma once
// What a lookup name (the Tag of a text box) searches: the table, its description and code
// columns and the extra condition. The catalogue of the suite's named lookups, without the
// database: the salesman restriction is added by the control, which reads ta_USUARIOS.

#include <QString>

struct DefinicionBusqueda {
  QString Tabla;
  QString CampoDescripcion;
  QString CampoCodigo;
  QString CondicionExtra;
  bool disponible = false;         // the lookup may be shown
  bool calendario = false;         // "FECHA": the month calendar instead of the list
  bool esArticulos = false;        // V_MA_ARTICULOS, switched off by its own setting
  bool restringeVendedor = false;  // customers and suppliers: the user's salesman only
};

// The definition of the name TB (the rules of the name, then those of the table); cuenta is
// the account whose vouchers the phone lookup adds.
DefinicionBusqueda DefinicionPorNombre(const QString& TB, const QString& cuenta = QString());

// The name of a table as the user reads it in the question of a direct addition: without
// "v_ta_", "v_ma_", "ta_" and "ma_".
QString NombreTablaParaUsuario(const QString& tabla);
