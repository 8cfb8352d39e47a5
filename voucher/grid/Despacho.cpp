/*
 * Takes a voucher's customs dispatch, or a perishable article's expiry date, through a dialog, and
 * reads the dispatch data of a stored lot. DespachoDatos copies its members to the fields with
 * AsignarDatos and back with TomarDatos. Carga has to run after the members are set, because it
 * chooses the mode from them. The origin lookup is one shared object that can be replaced at run
 * time.
 */
#include "voucher/grid/Despacho.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "lookup/Def_QConsulta.h"
#include "platform/dialogs/MsgBox.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/FrmDespacho.h"

namespace vgrid {

namespace {

// The generic lookup of v_ta_origen: its description listed, its IdOrigen returned.
class ConsultaGeneralOrigenes : public ConsultaOrigenes {
 public:
  QString Elige() override {
    QString tabla = QStringLiteral("v_ta_origen"), descripcion, devuelto, item, condicion;
    ConsultaTabla(tabla, descripcion, devuelto, item, true, condicion);
    return devuelto;
  }
};

std::unique_ptr<ConsultaOrigenes>& Origenes() {
  static std::unique_ptr<ConsultaOrigenes> c = std::make_unique<ConsultaGeneralOrigenes>();
  return c;
}

}  // namespace

void InstalaConsultaOrigenes(std::unique_ptr<ConsultaOrigenes> consulta) {
  // The old lookup is destroyed here, so a pointer got earlier from ConsultaDeOrigenes must not be
  // used afterwards. The slot is never left empty.
  Origenes() = consulta ? std::move(consulta) : std::make_unique<ConsultaGeneralOrigenes>();
}

ConsultaOrigenes* ConsultaDeOrigenes() { return Origenes().get(); }

void DespachoDatos::Carga() {
  AsignarDatos();
  vencimiento = Aduana.compare(QLatin1String("PERECEDERO"), Qt::CaseInsensitive) == 0;
  // The mode has to live in vencimiento because the word itself is lost: campo[2] is emptied here
  // and the next TomarDatos copies that into Aduana.
  if (vencimiento) campo[0].clear(), campo[2].clear();
}

void DespachoDatos::AsignarDatos() {
  campo[0] = Origen.trimmed();
  campo[1] = Despacho.trimmed();
  campo[2] = Aduana.trimmed();
  ValidaOrigen();
}

void DespachoDatos::TomarDatos() {
  Origen = campo[0].trimmed();
  Despacho = campo[1].trimmed();
  Aduana = campo[2].trimmed();
}

void DespachoDatos::InicializaDatos() { Despacho.clear(), Origen.clear(), Aduana.clear(); }

void DespachoDatos::ValidaOrigen() {
  const QString codigo = campo[0].trimmed();
  // Without a code the description is left as it was.
  if (codigo.isEmpty()) return;
  ado::RecordsetPtr rs;
  descripcionOrigen.clear();
  if (gDB().ExisteEnTabla(QStringLiteral("v_ta_origen"), codigo, QStringLiteral("IdOrigen"), &rs,
                          8))
    descripcionOrigen = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Descripcion")));
}

bool DespachoDatos::Aceptar() {
  // The members are written before the check, trimmed, so a field of blanks counts as empty and
  // the members change even when the answer is false. In expiry mode Despacho alone is required;
  // otherwise a filled Origen and Despacho with an empty Aduana still gives the message. A code
  // that v_ta_origen does not hold does not stop the acceptance.
  TomarDatos();
  ValidaOrigen();
  const bool falta =
      vencimiento ? Despacho.isEmpty() : Origen.isEmpty() || Despacho.isEmpty() || Aduana.isEmpty();
  if (!falta) return true;
  dialogs::MsgBox(vencimiento ? QStringLiteral("Debe completar la fecha de vencimiento")
                              : QStringLiteral("Debe completar todos los campos"),
                  dialogs::vbInformation, QStringLiteral("Atención"));
  return false;
}

void CmdDespacho_Click(DespachoComprobante& v) {
  if (dialogs::MsgBox(QStringLiteral("El numero de lote/despacho asignado en la siguiente "
                                     "pantalla, será asignado a todos los articulos de este "
                                     "comprobante"),
                      dialogs::vbYesNo | dialogs::vbInformation,
                      QStringLiteral("Aviso al operador!")) != dialogs::vbYes)
    return;
  FrmDespacho f;
  // Set before Carga, which picks the dialog's mode from Aduana.
  f.d.Despacho = v.DespachoCpte, f.d.Origen = v.OrigenCpte, f.d.Aduana = v.AduanaCpte;
  f.Carga();
  f.ShowModal();
  // Copied back without looking at how the dialog was closed: the voucher takes what the form's
  // data hold at that moment.
  v.DespachoCpte = f.d.Despacho, v.OrigenCpte = f.d.Origen, v.AduanaCpte = f.d.Aduana;
}

void ObtieneDespachoLote(const QString& NroLote, QString& ControladoPor, QString& IdOrigen) {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT * FROM STK_DESPACHOS with(nolock) WHERE LTRIM(RTRIM(NroLote)) = ") +
      stock::Texto(NroLote.trimmed()));
  // With no row both outputs keep the caller's values; with several, the first one counts.
  if (rs->EOF()) return;
  const Dll_Utiles& u = gUtiles();
  const QString controlado =
      u.ObtieneValorCampo(rs->Fields(QStringLiteral("ControladoPor"))).trimmed();
  if (!controlado.isEmpty()) ControladoPor = controlado;
  // Descripcion decides whether the row's origin is taken: while it is blank, IdOrigen keeps its
  // value.
  if (!u.ObtieneValorCampo(rs->Fields(QStringLiteral("Descripcion"))).trimmed().isEmpty())
    IdOrigen = u.ObtieneValorCampo(rs->Fields(QStringLiteral("IdOrigen"))).trimmed();
}

}  // namespace vgrid
