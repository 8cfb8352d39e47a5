#pragma once
// A stored voucher brought back into the header and the grid for change or annulment.

#include <QString>

namespace ado {
class Recordset;
}

namespace vwin {

class VentanaComprobante;
class LecturaFilas;
class FilasCarga;

// The names of the header's motive and deposit beside their codes ("..." for none).
void MuestraDescripcionesCabecera(VentanaComprobante& v);

class CargaComprobante {
 public:
  explicit CargaComprobante(VentanaComprobante& v) : v_(v) {}
  // mLrcs opened on the active table, holding no row: it no longer holds the rows of a
  // voucher loaded before, and nothing written through it can reach another voucher.
  void AbrirRecordset(const QString& tabla);
  // mLrcs opened on the stored rows of one voucher (the type in its stored form, annulled
  // rows left out) in the order they were written, so that the load sees that voucher
  // only: on its first part of rows, the load reads the others as it reaches them. A return
  // (DVPE) opens the consumption part (PE) of its number.
  void AbreComprobante(const QString& tc, const QString& clave);
  // The rows left in mLrcs fill the header and the lines; only the rows of the voucher of
  // the first row that is not annulled are taken. mLrcs is closed afterwards.
  void AsignarDatos();

 private:
  void asigna();
  void cabecera(ado::Recordset& rs);
  void destinoTransferencia(FilasCarga& filas);
  QString cuentaComun(FilasCarga& filas, LecturaFilas& lectura);
  QString cuentaDe(FilasCarga& filas, LecturaFilas& lectura);
  void despacho();

  VentanaComprobante& v_;
  QString tc_, clave_;
  // Where AbreComprobante read from ("FROM ... WHERE ...") and the source of its first part:
  // the rows the load reads a part at a time.
  QString origen_, leido_;
};

}  // namespace vwin
