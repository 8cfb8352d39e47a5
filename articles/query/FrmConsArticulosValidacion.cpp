// The field validation of the article query window, chosen by the box's DataField.

#include "articles/query/Borradores.h"
#include "articles/query/FrmConsArticulos.h"
#include "articles/query/PasoConsulta.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/vb/Numeric.h"
#include "session/ModConfiguracion.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QRegularExpression>

using namespace forms;

namespace {

ado::RecordsetPtr busca(const QString& sql, const QString& codigo) {
  ado::ConnectionPtr cn = gDB().gCnn;
  // The code is bound as a value after FormateaCodigo gives it a width of 4, so what the operator
  // typed never becomes part of the SQL text.
  ado::RecordsetPtr rs =
      EjecutaConValores(cn, gDB().SS_TSinonimos(sql), {gUtiles().FormateaCodigo(codigo, 4)});
  // An error left on the connection is raised here; otherwise a failed query could be taken for a
  // code that does not exist.
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
  return rs;
}

// The state is tested first because asking a closed recordset for EOF is itself an error in ADO.
bool vacio(const ado::RecordsetPtr& rs) { return rs->State() == 0 || rs->EOF(); }

// Only the name of one of the suite's tables may come from a box's tag.
bool esTabla(const QString& t) {
  // A dot, space or bracket makes the match fail, so a name qualified as dbo.TABLE is refused too.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(t).hasMatch();
}

}  // namespace

void FrmConsArticulos::avisoValidacion(TextBox* caja, const QString& mensaje) {
  HayError = true;
  dialogs::MsgBox(mensaje, dialogs::vbInformation, QStringLiteral("Aviso al operador..."));
  vb::IgnoreErrors([&] {
    if (caja->isVisible()) SetFocusTo(caja);
  });
}

bool FrmConsArticulos::validaArticulo(TextBox* caja) {
  QString codigo = caja->Text().trimmed();
  grid::FlexGrid& g = MSFlexGrid2->model();
  // An empty message means the line was accepted. The code is passed as a variable and then
  // written back to the box, which therefore shows it as the call left it.
  const QString mensaje = consulta::LlenaLineaTipeada(g, g.Row(), codigo);
  if (!codigo.isEmpty()) caja->SetText(codigo);
  if (mensaje.isEmpty()) return true;
  avisoValidacion(caja, mensaje);
  return false;
}

bool FrmConsArticulos::CampoValida(TextBox* caja) {
  // HayError is cleared on entry, so the result speaks of this call alone. The returns below leave
  // only the lambda, and a DataField with no branch of its own counts as valid.
  HayError = false;
  const QString campo = caja->DataField().toUpper();
  const QString valor = caja->Text().trimmed();
  consulta::Paso("CampoValida", [&] {
    if (campo == QLatin1String("NOMBRE")) {
      // A blank name or one with no stored draft is accepted without loading anything, which lets
      // the operator name a new draft.
      if (valor.isEmpty() || !consulta::NumeroBorrador(valor)) return;
      caja->SetText(valor);
      AsignarDatos2();
    } else if (campo == QLatin1String("LISTA")) {
      // The old description goes before the lookup, so a wrong code does not keep the name of the
      // previous list beside it.
      LblDescLPrecios->SetCaption(QString());
      if (valor.isEmpty()) return;
      ado::RecordsetPtr rs =
          busca(QStringLiteral("SELECT NOMBRE FROM V_MA_PRECIOSCAB with(nolock) WHERE IDLISTA = ?"),
                valor);
      if (vacio(rs)) return avisoValidacion(caja, QStringLiteral("Codigo de Lista inexistente!!!"));
      LblDescLPrecios->SetCaption(gUtiles().ObtieneValorCampo(rs->Fields(0).Value()));
    } else if (campo == QLatin1String("CLASE")) {
      LblDescClasePrecio->SetCaption(Cfg(QStringLiteral("NOM_PCLASE") + valor));
      if (valor.isEmpty()) return;
      const vb::Currency clase = gUtiles().ConvierteMoneda(valor);
      // A fraction names no price column: the list would fail on every row.
      if (clase < vb::Currency() || clase > vb::Currency(8) || vb::Round(clase) != clase)
        avisoValidacion(caja, QStringLiteral("Clase de Precio incorrecta!"));
    } else if (campo == QLatin1String("CVENTA")) {
      LblDescCondicionVenta->SetCaption(QString());
      // The surcharge goes back to zero before the early returns, so a blank or unknown condition
      // does not leave the previous one's percentage in the prices.
      RecargoCondicionVenta = vb::Currency();
      if (valor.isEmpty()) return;
      const QString tabla = caja->Tag().trimmed();
      // A table name cannot be bound as a value and has to be joined into the SQL text, hence the
      // check. With an unusable tag there is no lookup, and the surcharge stays at zero.
      if (!esTabla(tabla)) return;
      ado::RecordsetPtr rs = busca(QStringLiteral("SELECT DESCRIPCION, porcrecargo FROM ") + tabla +
                                       QStringLiteral(" with(nolock) WHERE IDCOND_CPRA_VTA = ?"),
                                   valor);
      if (vacio(rs))
        return avisoValidacion(caja, QStringLiteral("Condicion de Venta inexistente!!!"));
      const QString recargo = gUtiles().ObtieneValorCampo(rs->Fields(1).Value());
      RecargoCondicionVenta = gUtiles().ConvierteMoneda(recargo);
      LblDescCondicionVenta->SetCaption(
          gUtiles().ObtieneValorCampo(rs->Fields(0).Value()).trimmed() +
          QStringLiteral(" (Recargo: ") + RecargoCondicionVenta.toString() + QLatin1Char(')'));
    } else if (campo == QLatin1String("IDARTICULO")) {
      validaArticulo(caja);
    }
  });
  return !HayError;
}
