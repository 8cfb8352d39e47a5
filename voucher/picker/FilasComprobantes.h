#pragma once
// One list row per result row of the picker's statement, filled by the rule of the voucher
// type's family.

#include "platform/ado/Recordset.h"
#include "voucher/picker/ClaveComprobantes.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>

namespace vpick {

constexpr int kColumnas = 6;

struct FilaComprobante {
  std::array<QString, kColumnas> celdas;   // columns 1 to 6 as shown
  std::array<QVariant, kColumnas> claves;  // what a date or number column sorts by
  bool resaltada = false;                  // the comment cell (column 5) in bold orange
  bool tildada = false;
};

// The picture index of a row: no row of the picker carries a picture.
int ObtieneIndiceImagen(const QString& clave);

class LectorFilas {
 public:
  // The result's columns are looked up once: a column the result lacks leaves its cell empty.
  LectorFilas(const TipoConsulta& t, ado::Recordset& rs);

  // Fills fila from the current result row; false when the row is not listed.
  bool Llena(FilaComprobante& fila) const;

 private:
  QVariant valor(const char* columna) const;
  QString texto(const char* columna) const;
  void fecha(FilaComprobante& f, int col, const char* columna) const;
  void comoFecha(FilaComprobante& f, int col, const char* columna) const;
  void numero(FilaComprobante& f, int col, const char* columna) const;
  void pon(FilaComprobante& f, int col, const char* columna) const;
  bool general(FilaComprobante& f) const;
  void compras(FilaComprobante& f) const;
  void notaContable(FilaComprobante& f) const;
  void ordenCompra(FilaComprobante& f) const;

  TipoConsulta t_;
  Familia familia_;
  ado::Recordset& rs_;
  QHash<QString, int> indices_;
};

}  // namespace vpick
