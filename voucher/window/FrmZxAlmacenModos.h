#pragma once
// The window's modes from the mode parameter of the session, and the type list's query for
// each: plain values, so that the rules are checked without a window.

#include <QString>

namespace vwin {

struct EstadoVentana;

struct ModoVentana {
  QString parametro;  // upper-cased; "0" when none was given
  bool transferencia = false;
  bool soloMovimientos = false;
  bool soloAjustes = false;
  bool parteEgreso = false;
  QString modelo;  // the template's name, empty for none
  bool permiteModificar = false;
  QString caption;
};

// The mode of a parameter; esAdministrador: the logged-in user's TA_USUARIOS.Administrador
// read as a boolean (only mode "1" asks for it).
ModoVentana LeeModo(const QString& parametro, bool esAdministrador);

// Whether the parameter names the single-type modes IR or VS.
bool EsModo(const ModoVentana& m, const char* valor);

struct ConsultaTipos {
  QString sql;
  bool agregaFacturas = false;    // FCC and FPC go after the list
  bool aseguraSolicitud = false;  // the request type SPNL is created when missing
};

// The type list's query: the first condition that applies wins.
ConsultaTipos ConsultaDelModo(const EstadoVentana& e, const QString& parametro);

// The help shown for "/?".
QString TextoAyudaModos();

}  // namespace vwin
