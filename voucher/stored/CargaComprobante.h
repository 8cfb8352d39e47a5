#pragma once
// Loading a stored sales or purchase voucher of the suite into the three voucher grids
// (tasks, article lines, other concepts), to build a new voucher from it or to change it.

#include "platform/ado/Recordset.h"

#include <QString>

namespace grid {
class FlexGrid;
}

namespace guardados {

// The arguments of the load, in the order callers know them. The grids are laid out by
// the caller (vgrid::InicializaGrids); the load only appends to them.
struct ArgumentosCarga {
  QString TC;                             // bare type of the stored voucher ("NP", "RM" ...)
  QString SucNroLetra;                    // its IDCOMPROBANTE
  QString IdComplemento;                  // its IDCOMPLEMENTO (a number) for a sales voucher
  grid::FlexGrid* MSFlexGrid1 = nullptr;  // tasks
  grid::FlexGrid* MSFlexGrid2 = nullptr;  // article lines (GrillaArticulos)
  grid::FlexGrid* MSFlexGrid3 = nullptr;  // other concepts
  bool Inicializar = false;               // accepted, never read: the grids are not cleared
  ado::RecordsetPtr* LrcsCpte = nullptr;  // when given, receives the open header
  bool Compras = false;                   // purchase tables ("C_") keyed by supplier
  QString Proveedor;
  qint16 IdRepartoRM = 0;  // in: -98 negates quantities; out: the stored delivery number
  bool ConvertirMoneda = false;
  QString WhrTareas;     // the caller's own SQL condition, appended to the task query
  QString CpteDestino;   // bare type of the voucher being built
  QString LetraDestino;  // its letter; may come back as "A"
  bool esModificacion = false;
  QString WhrInsumos;  // the caller's own SQL condition, appended to the line query
};

// The stored-voucher share of the shared voucher logic. Each window holds its own.
class CargaComprobante {
 public:
  // The account and number of an order that needs more than one invoice sheet.
  QString NPP_Cliente;
  QString NPP_IDCpte;

  void AsignarDatosComprobante(ArgumentosCarga& a);
};

}  // namespace guardados
