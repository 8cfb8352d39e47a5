#pragma once
// The customs dispatch of a voucher (dispatch number, origin of the goods, customs office)
// or the expiry date of a perishable article, and the dispatch data of a stored lot.

#include <QString>

#include <memory>

namespace vgrid {

// The origin lookup: the generic lookup of v_ta_origen unless another one is installed
// (tests install stand-ins; nullptr puts the generic one back).
class ConsultaOrigenes {
 public:
  virtual ~ConsultaOrigenes() = default;
  // The chosen IdOrigen, empty when nothing was chosen.
  virtual QString Elige() = 0;
};
void InstalaConsultaOrigenes(std::unique_ptr<ConsultaOrigenes> consulta);
ConsultaOrigenes* ConsultaDeOrigenes();

// The dialog's values without its window: the members, the fields and the checks.
struct DespachoDatos {
  QString Despacho, Origen, Aduana;  // members
  QString campo[3];                  // TxtFields(0) Origen, (1) Despacho, (2) Aduana
  QString descripcionOrigen;         // LblDesc
  bool vencimiento = false;          // the expiry-date mode

  // Fixes the mode from Aduana ("PERECEDERO" in any case) and fills the fields.
  void Carga();
  void AsignarDatos();
  void TomarDatos();
  void InicializaDatos();
  // The origin's description (blank for a code v_ta_origen does not hold).
  void ValidaOrigen();
  // Accept: false (after its message) while a required field is empty.
  bool Aceptar();
};

// The voucher's dispatch, window state of the voucher window.
struct DespachoComprobante {
  QString DespachoCpte, OrigenCpte, AduanaCpte;
  // A new voucher starts without the previous voucher's dispatch.
  void NuevoComprobante() { DespachoCpte.clear(), OrigenCpte.clear(), AduanaCpte.clear(); }
};

// The command "Lote/Despacho": after the question, the dialog sets the voucher's dispatch.
void CmdDespacho_Click(DespachoComprobante& v);

// ControladoPor and IdOrigen of the lot's dispatch row; the outputs keep what they came
// with where the row gives nothing.
void ObtieneDespachoLote(const QString& NroLote, QString& ControladoPor, QString& IdOrigen);

}  // namespace vgrid
