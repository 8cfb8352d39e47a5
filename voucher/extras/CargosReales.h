#pragma once
// The pending real charges of an account: the rows of V_MV_CARGOSAPLICADOS with a balance,
// the amount to apply of each (which may only be lowered), and the charges chosen.

#include "platform/vb/Currency.h"

#include <QString>
#include <QVector>

namespace vextras {

struct CargoAAplicar {
  qint32 Id = 0;  // the charge's id, whole (ids past 32767 included)
  vb::Currency Importe;
};
// The charges chosen at the last accept, then one empty element.
extern QVector<CargoAAplicar> gCargosAAplicar;

struct FilaCargo {
  QString Key;  // "D" and the id
  QString Fecha, Matricula, Concepto, Observaciones;
  vb::Currency Importe;  // the amount to apply, exact
  QString Texto;         // as shown: the configured decimals, 15 characters
  bool Marcada = false;
};

class CargosRealesDatos {
 public:
  QString Cliente, Matricula;
  QString Titulo;  // the title band: the account and its name
  QVector<FilaCargo> Filas;

  void CargarDatos();
  // Asks for a lower amount for the row; a greater one is refused with its message, an
  // empty, zero or negative one changes nothing. True when the row changed.
  bool CambiaImporte(int fila);
  // Rebuilds gCargosAAplicar from the ticked rows.
  void Acepta() const;

 private:
  void CargaFilas();
};

}  // namespace vextras
