#pragma once
// The members the engine hands to either lookup dialog and reads back from it.

#include <QString>
#include <QStringList>

#include <optional>

struct MiembrosConsulta {
  QString sql;
  QString CampoDevuelto;
  std::optional<QStringList> CmpsDevueltos;
  bool CheckBoxes = false;
  QString gConnString;
  QString ValorDevuelto;
  QString FiltroInicial;
  QString CampoBusqueda;
  bool OrdenarPorLwv = false;
  std::optional<QStringList> Valores;
  std::optional<QStringList> Cantidades;
  bool UsaCantidades = false;
};
