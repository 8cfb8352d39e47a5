// The lookup command of the window's data controls, chosen by the active control's Tag.
#include "voucher/window/CamposCabecera.h"

#include "articles/dialogs/FrmPosicionConsulta.h"
#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/ModConsultaLike.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "stock/LiteralStock.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/grid/Comprobantes.h"
#include "voucher/window/VentanaComprobante.h"

namespace vwin {

namespace {

// Compares the whole Tag without regard to case, so "Fecha" matches "FECHA"; blanks are not
// trimmed and would make it differ.
bool Es(const QString& tag, const char* nombre) {
  return tag.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// Enter (13, no shift) to the key handling of a control of another part.
void EnviaEnter(QWidget* control) {
  int enter = 13;
  emit forms::Events(control)->KeyDown(enter, 0);
}

QString Literal(const QString& texto) { return gDB().SQLValue(texto, QStringLiteral("'")); }

// Counts the rows with this type and key, so one row is enough; there is no condition on
// annulment, and only the key is trimmed.
bool GuardadoEnStock(const QString& tipo, const QString& clave) {
  return stock::PrimerValor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = ") +
                            stock::Texto(tipo) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                            stock::Texto(clave.trimmed()))
             .toInt() > 0;
}

}  // namespace

// Dispatches on the active control's Tag. The brand and voucher lookups fill their own boxes and
// return; the date, article, position and plain table lookups yield one value that goes through
// Confirma.
void CamposCabecera::cmdConsultar() {
  for (BusquedaCodigo* b : {c_.BusquedaCodigo1, c_.BusquedaCodigo2})
    if (b) b->setVisible(false);
  QWidget* activo = mControlActivo;
  if (!activo) return;
  // Tag and Text are read as Qt properties because the active control can be any widget; one
  // without a Tag gives an empty string and ends at the empty-Tag test below.
  const QString tag = activo->property("Tag").toString();
  const QString texto = activo->property("Text").toString();
  if (Es(tag, "ArticuloMarca")) return ConsultaArticuloMarca(texto);
  if (Es(tag, "Marca")) return ConsultaMarca();
  if (tag.isEmpty() || Es(tag, "ConsLotes")) return;
  if (Es(tag, "FECHA")) {
    // A cancelled picker chose nothing: the date kept from before is not written again.
    if (gUtiles().PideFecha(fechaConsulta_)) Confirma(fechaConsulta_);
    return;
  }
  if (Es(tag, "COMPROBANTES"))
    return ConsultaComprobantes(v_.TipoAlmacenado().trimmed(), {}, false);
  if (Es(tag, "PR_COMPROBANTES")) return ConsultaComprobantes(QStringLiteral("PR"), "PR_", true);
  QString resultado;
  // texto was copied before the box is cleared, so the search still gets what was typed. With
  // nothing chosen, Confirma writes nothing and the box stays empty.
  if (Es(tag, "V_MA_ARTICULOS")) {
    resultado = ConsultaArticulos(texto);
    activo->setProperty("Text", QString());
  } else if (Es(tag, "MA_POSICIONES")) {
    resultado = ConsultaPosicion();
  } else {
    // Any Tag not matched above is itself the name of the table to look up, so a new special Tag
    // must be tested before this branch.
    QString tabla = tag, descripcion, item, condicion;
    ConsultaTabla(tabla, descripcion, resultado, item, true, condicion);
  }
  Confirma(resultado.trimmed());
}

// Reads the active control again through its QPointer, which is null if the widget was destroyed
// while a lookup was open. A control that is neither a header box nor the cell editor gets the
// text without an Enter, and the result is still true.
bool CamposCabecera::Confirma(const QString& valor) {
  QWidget* activo = mControlActivo;
  if (valor.isEmpty() || !activo) return false;
  activo->setProperty("Text", valor);
  // Being a TextBox is not enough: the brand boxes are too, and their Index would not refer to
  // txtFields.
  if (auto* caja = qobject_cast<forms::TextBox*>(activo);
      caja && c_.txtFields && c_.txtFields->Members().contains(caja)) {
    int enter = 13;
    txtFields_KeyDown(caja->Index(), enter, 0);
  } else if (activo == c_.txtEdit2) {
    // The editor is shown and focused before the Enter, so its key handling runs with the editor
    // as the place of entry.
    c_.txtEdit2->setVisible(true);
    c_.txtEdit2->setFocus();
    EnviaEnter(c_.txtEdit2);
  }
  return true;
}

void CamposCabecera::ConsultaArticuloMarca(const QString& texto) {
  QString tabla = QStringLiteral("Stk_MA_Articulos"), buscado = texto, resultado, a1, a2, a3;
  const QString marca = c_.TxtMarca_Nombre ? c_.TxtMarca_Nombre->Text() : QString();
  QString filtro = QStringLiteral("DescMarca = ") + Literal(marca);
  SubConsultaLike(tabla, buscado, resultado, v_.Estado().mConsultaPorCodigo, filtro, a1, a2, a3);
  // The choice is taken from the shared lookup object, replacing whatever the call left in
  // resultado.
  resultado = gConsulta().ValorDevuelto;
  if (resultado.trimmed().isEmpty()) return;
  EstadoVentana& e = v_.Estado();
  QString codigo = resultado.trimmed(), descripcion, udBase, lote;
  bool lector = false;
  vb::Currency cantidad, importe;
  int unidadNegocio = 0;
  // ExisteArticulo runs first, and the recordset is tested only after it succeeds; the supplier's
  // article code and the description are then read from that recordset.
  if (ExisteArticulo(codigo, e.mLrcsMarca, true, lector, descripcion, QString(), udBase, QString(),
                     cantidad, importe, lote, QString(), unidadNegocio) &&
      e.mLrcsMarca) {
    if (c_.TxtMarca_CodArtProv)
      c_.TxtMarca_CodArtProv->SetText(
          gUtiles().ObtieneValorCampo(e.mLrcsMarca->Fields(QStringLiteral("CodigoArtProveedor"))));
    if (c_.LblDescArticulo)
      c_.LblDescArticulo->SetCaption(
          gUtiles().ObtieneValorCampo(e.mLrcsMarca->Fields(QStringLiteral("Descripcion"))));
  }
  if (c_.TxtMarca_CodArtProv) EnviaEnter(c_.TxtMarca_CodArtProv);
}

void CamposCabecera::ConsultaMarca() {
  Lib_ClsCons3& c = gConsulta();
  c.CampoDevuelto = QStringLiteral("DESCRIPCION");
  c.ConsultaSearch(
      QStringLiteral("SELECT DESCRIPCION, IDTIPO FROM V_TA_TIPOARTICULO ORDER BY DESCRIPCION"),
      &c.CmpsDevueltos);
  // Closed without a choice: the brand typed stays.
  if (c.ValorDevuelto.isEmpty() || !c_.TxtMarca_Nombre) return;
  c_.TxtMarca_Nombre->SetText(c.ValorDevuelto);
  EnviaEnter(c_.TxtMarca_Nombre);
}

// With validaSiempre false, the complement decides whether the chosen number is validated: "15"
// validates, "0" stops after filling the boxes, and a blank one validates only if GuardadoEnStock
// finds the voucher.
void CamposCabecera::ConsultaComprobantes(const QString& tipo, const QString& prefijo,
                                          bool validaSiempre) {
  QString resultado, complemento = validaSiempre ? QStringLiteral("0") : QString(), proveedor;
  vgrid::ConsultaComprobante(tipo, resultado, QString(), &complemento, &proveedor);
  // Nothing chosen: the number on screen stays.
  if (resultado.trimmed().isEmpty()) return;
  // The prefix selects the set of boxes: "PR_" with "NUMERO" fills PR_NUMERO, an empty prefix
  // fills NUMERO. A box that does not exist is skipped.
  const auto pon = [&](const char* campo, const QString& valor) {
    if (forms::TextBox* caja = CajaDe(prefijo + QLatin1String(campo))) caja->SetText(valor);
  };
  // The key is cut by position, 4 + 8 + 1 characters: "000100001234A" gives "0001", "00001234" and
  // "A".
  pon("SUCURSAL", resultado.mid(0, 4));
  pon("NUMERO", resultado.mid(4, 8));
  pon("LETRA", resultado.mid(12, 1));
  // The picker gives no complement for the stock types: a chosen voucher that this window
  // stored comes up as a typed number does.
  if (!validaSiempre && gUtiles().ConvierteDoble(complemento) <= 0 &&
      (!complemento.trimmed().isEmpty() || !GuardadoEnStock(tipo, resultado)))
    return;
  // Validated last, once all three parts are in their boxes, so that the check sees the complete
  // number.
  if (forms::TextBox* letra = CajaDe(prefijo + QStringLiteral("LETRA"))) v_.CampoValida(*letra);
}

// Returns the choice for cmdConsultar to confirm. The filter stays empty unless the deposit box is
// ticked; when it is, articles with a blank or null deposit are still listed beside those of the
// header's deposit.
QString CamposCabecera::ConsultaArticulos(const QString& texto) {
  QString tabla = QStringLiteral("STK_MA_ARTICULOS"), buscado = texto, resultado, a1, a2, a3;
  QString filtro;
  if (c_.ChkStockDeposito && c_.ChkStockDeposito->Value() == 1) {
    forms::TextBox* deposito = CajaDe(QStringLiteral("IdDeposito"));
    const QString codigo =
        gUtiles().FormateaCodigo(deposito ? deposito->Text().trimmed() : QString(), 4);
    filtro = QStringLiteral("(Deposito = ") + Literal(codigo) +
             QStringLiteral(" OR Deposito = '' OR Deposito IS NULL)");
  }
  SubConsultaLike(tabla, buscado, resultado, v_.Estado().mConsultaPorCodigo, filtro, a1, a2, a3);
  return resultado;
}

// The lookup works on the grid's current row and the header's deposit, passed as an empty string
// when that box does not exist; the caller writes the returned position through Confirma.
QString CamposCabecera::ConsultaPosicion() {
  forms::TextBox* deposito = CajaDe(QStringLiteral("IdDeposito"));
  grid::FlexGrid& g = v_.Grilla();
  return PidePosicionLinea(g, g.Row(), deposito ? deposito->Text() : QString());
}

}  // namespace vwin
