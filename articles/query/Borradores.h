#pragma once
// Named drafts of the selection: one header row in V_CPTES_MODELO_CAB and one row per line
// in V_CPTES_MODELO_DET (also the voucher window's load templates).

#include "platform/grid/FlexGrid.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace consulta {

struct LineaBorrador {
  QString codigo, unidad, cantidad;  // trimmed; the quantity with its sign
};

struct Borrador {
  int numero = 0;
  QString nombre, detalle;
  std::vector<LineaBorrador> lineas;  // in the order they were saved
};

// The draft stored under the name (compared trimmed); nullopt when there is none.
std::optional<int> NumeroBorrador(const QString& nombre);
std::optional<Borrador> LeeBorrador(const QString& nombre);

enum class Grabacion { Grabado, SinNombre, NoReemplazado, Fallido };

// Saves every line of the selection with a code under the name, in one transaction: an
// existing draft of that name is replaced, after reemplaza said yes, keeping its number; a new
// one takes the next free number. A failure is rolled back, recorded and shown.
Grabacion GrabaBorrador(const grid::FlexGrid& seleccion, const QString& nombre,
                        const QString& detalle, const std::function<bool()>& reemplaza);

// Tests: runs with the number taken for a new draft, before its batch goes out (another
// workstation saving meanwhile).
void InstalaAntesDeGrabarBorrador(std::function<void(int numero)> antes);

}  // namespace consulta
