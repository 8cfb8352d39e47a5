// Filters, quick search, barcode, F5 lookups and the events of the boxes.

#include "articles/query/FrmConsArticulos.h"

#include "articles/query/PasoConsulta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/ModErrores.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Conversion.h"
#include "session/ModSesion.h"
#include "ui/codelookup/ComandoPropio.h"
#include "voucher/grid/EditorCelda.h"

#include <QRegularExpression>
#include <QTreeWidget>

using namespace forms;

namespace {

// The marker of the description box: an article lookup that returns the description.
const QString kTagDescripcion = QStringLiteral("ARTICULO_DESCRIPCION");
// Indexes in txtFields of the boxes whose text counts as a filter: with text in any of them, F5 on
// a filter box searches instead of opening its lookup.
const int kFiltros[] = {0, 5, 1, 2, 6, 4, 11};

}  // namespace

void FrmConsArticulos::conectaCampos() {
  // TextoActual remembers the box for F5, since clicking the CmdConsultar button can take the
  // focus away from it. The button is enabled only for a box whose Tag names something to look up.
  txtFields.OnEach(&Events, &ControlEvents::GotFocus, [this](int i) {
    TextBox* c = txtFields(i);
    CmdConsultar->setEnabled(!c->Tag().isEmpty());
    TextoActual = c;
    c->SetBackColor(gColorFondo);
    c->SetForeColor(gColorLetra);
  });
  txtFields.OnEach(&Events, &ControlEvents::Validate,
                   [this](int i, bool&) { TextoActual = txtFields(i); });
  // An advance key validates the box before leaving it, and the focus moves on only if HayError is
  // not set afterwards. CmdConsultar_Click relies on this path when it sends its own Enter.
  txtFields.OnEach(&Events, &ControlEvents::KeyDown, [this](int i, int& KeyCode, int) {
    if (!gControles().EsTeclaAvance(KeyCode)) return;
    TextBox* c = txtFields(i);
    CampoValida(c);
    c->SetCausesValidation(true);
    if (!HayError) gControles().AvanzaControl(KeyCode);
  });
  txtFields.OnEach(&Events, &ControlEvents::LostFocus, [this](int i) {
    TextBox* c = txtFields(i);
    c->SetBackColor(0xFFFFFF);
    c->SetForeColor(0);
    // Leaving one of these three boxes runs the last query again with the values they now hold.
    // The empty arguments carry no filter of their own, and nothing happens if no search has been
    // made yet.
    if (i == 3 || i == 7 || i == 8) cargarArticulos({}, {}, {}, {}, {}, true, true);
  });
  for (TextBox* c : {TxtBarCode, TxtBusqueda}) {
    // c is captured by value: it is the loop's variable and is gone when the event comes. The old
    // text is selected on entry, so a new scan or word replaces it.
    connect(Events(c), &ControlEvents::GotFocus, this, [c] {
      c->SetSelStart(0);
      c->SetSelLength(int(c->Text().trimmed().size()));
      c->SetBackColor(gColorFondo);
      c->SetForeColor(gColorLetra);
    });
    connect(Events(c), &ControlEvents::LostFocus, this, [c] {
      c->SetBackColor(0xFFFFFF);
      c->SetForeColor(0);
    });
  }
  connect(Events(TxtBarCode), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    // KeyAscii is a reference; setting it to 0 uses up the Enter before the search begins.
    if (KeyAscii == 13) KeyAscii = 0, BuscaCodigoBarra();
  });
  connect(Events(TxtBusqueda), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == 13) KeyAscii = 0, QuickSearch();
  });
  connect(CmdAceptarBusqueda, &CommandButton::Click, this, &FrmConsArticulos::QuickSearch);
  connect(CmdCerrarBusqueda, &CommandButton::Click, this, [this] {
    vb::IgnoreErrors([this] {
      TxtBusqueda->SetText(QString());
      SetFocusTo(ListView1);
    });
  });
  connect(CmdBuscar, &CommandButton::Click, this, &FrmConsArticulos::CmdBuscar_Click);
  connect(CmdConsultar, &CommandButton::Click, this, &FrmConsArticulos::CmdConsultar_Click);
  // Changing the mode does not search again; it counts from the next search, which reads it
  // through modo().
  for (int i : {0, 1})
    connect(OptSearch(i), &OptionButton::Click, this,
            [this] { vb::IgnoreErrors([this] { SetFocusTo(ListView1); }); });
}

// Search by the filter boxes. The class is normalized and written back first, because
// cargarArticulos and entorno read it again from the box. The tree arguments go empty, so a node
// chosen in a tree does not narrow this search.
void FrmConsArticulos::CmdBuscar_Click() {
  TextBox* clase = txtFields.ByDataField(QStringLiteral("CLASE"));
  clase->SetText(consulta::NormalizaClase(clase->Text()));
  if (!consulta::ClaseAdmitida(clase->Text())) {
    dialogs::MsgBox(QStringLiteral("Clase de Precio incorrecta!"), dialogs::vbOKOnly);
    return;
  }
  consulta::Filtros f;
  const auto caja = [this](const char* campo) {
    return txtFields.ByDataField(QLatin1String(campo))->Text();
  };
  f.codigo = caja("Codigo");
  f.descripcion = caja("DescripcionArticulo");
  f.rubro = caja("DescripcionRubro");
  f.tipo = caja("DescripcionTipo");
  f.familia = caja("DescripcionFamilia");
  f.codigoArtProveedor = caja("CodigoArtProveedor");
  f.nombreProveedor = caja("NombreProveedor");
  cargarArticulos({}, {}, {}, {}, consulta::CondicionFiltros(f, modo(), pListasCompras), true,
                  false);
  SetFocusTo(ListView1);
}

// A blank box starts no search, but the box is still emptied and the focus returns to the list,
// where the next letter typed begins a new search.
void FrmConsArticulos::QuickSearch() {
  vb::IgnoreErrors([this] {
    if (!TxtBusqueda->Text().trimmed().isEmpty())
      cargarArticulos({}, {}, {}, {},
                      consulta::CondicionBusquedaRapida(TxtBusqueda->Text(), modo()), true, false);
    TxtBusqueda->SetText(QString());
    SetFocusTo(ListView1);
  });
}

void FrmConsArticulos::BuscaCodigoBarra() {
  // An Enter on a blank box leaves the current list as it is.
  if (TxtBarCode->Text().trimmed().isEmpty()) return;
  cargarArticulos({}, {}, {}, {}, consulta::CondicionCodigoBarra(TxtBarCode->Text()), true, false);
}

// What F5 does depends on the box last used. Take a box tagged V_TA_RUBROS: with all the filter
// boxes empty it opens the list of rubros; with text in any of them it runs the search. Boxes with
// other tags open their lookup regardless of the filters.
void FrmConsArticulos::CmdConsultar_Click() {
  bool hayFiltro = false;
  for (int i : kFiltros) hayFiltro = hayFiltro || !txtFields(i)->Text().isEmpty();
  auto* caja = qobject_cast<TextBox*>(TextoActual);
  // Nothing has had the focus yet: the search itself is what F5 can do.
  if (!caja) return CmdBuscar_Click();
  const QString tag = caja->Tag().trimmed();
  const auto es = [&](const QString& t) { return tag.compare(t, Qt::CaseInsensitive) == 0; };
  const bool filtroEnVez =
      es(kTagDescripcion) || es(QStringLiteral("V_MA_ARTICULOS")) ||
      es(QStringLiteral("V_TA_FAMILIAS")) || es(QStringLiteral("VT_PROVEEDORES")) ||
      es(QStringLiteral("V_TA_RUBROS")) || es(QStringLiteral("V_ta_tipoarticulo"));
  if (filtroEnVez && hayFiltro) return CmdBuscar_Click();
  // A box without a lookup table keeps its text: F5 has nothing to look up there.
  if (tag.isEmpty()) return;
  Lib_ClsCons3& c = gConsulta();
  const auto lista = [&](const QString& sql, const char* devuelto, bool arbol = false) {
    c.CampoDevuelto = QLatin1String(devuelto);
    // The lookup object is shared, so the earlier result is cleared: otherwise a lookup closed
    // without a choice would return the value of the one before.
    c.ValorDevuelto.clear();
    c.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), arbol);
    return c.ValorDevuelto;
  };
  QString valor;
  const bool esBorrador = es(QStringLiteral("V_CPTES_MODELO_CAB"));
  if (esBorrador) {
    // The lines of the chosen draft come first, the selection of before after them.
    ObtieneArt(MSFlexGrid2->model(), true);
    // Lowered before the lookup and read after the Enter sent below, to tell whether that Enter
    // really loaded a draft.
    borradorCargado_ = false;
    valor = lista(QStringLiteral("select nombre,detalle from v_cptes_modelo_cab order by nombre"),
                  "nombre");
  } else if (es(kTagDescripcion)) {
    valor = lista(QStringLiteral("V_MA_ARTICULOS"), "Descripcion");
  } else if (es(QStringLiteral("V_MA_ARTICULOS"))) {
    valor = lista(QStringLiteral("V_MA_ARTICULOS"), "IDARTICULO");
  } else if (es(QStringLiteral("V_TA_FAMILIAS"))) {
    valor =
        lista(QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"),
              "IdFAmilia", true);
    // The family tree returns the key, while the box holds the description that CmdBuscar_Click
    // passes on as its filter, so the key is translated. With nothing chosen there is no key to
    // look for.
    if (!valor.isEmpty())
      valor = gDB().DatosTabla(QStringLiteral("v_ta_familias"), valor.trimmed(),
                               QStringLiteral("Descripcion"), QStringLiteral("idfamilia"));
  } else if (es(QStringLiteral("VT_PROVEEDORES"))) {
    valor = lista(QStringLiteral("vt_proveedores"), "Razon_Social");
  } else if (es(QStringLiteral("V_TA_RUBROS")) || es(QStringLiteral("V_ta_tipoarticulo"))) {
    valor = lista(tag, "DESCRIPCION");
  } else if (es(QStringLiteral("V_MA_PRECIOSCAB"))) {
    // Sales see only lists of type V and purchases only those of type C; sales win if both flags
    // are set, and with neither all the lists are offered.
    const QString filtro = EsVentas    ? QStringLiteral(" WHERE (TIPOLISTA = 'V')")
                           : EsCompras ? QStringLiteral(" WHERE (TIPOLISTA = 'C')")
                                       : QString();
    valor = lista(QStringLiteral("SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB") + filtro +
                      QStringLiteral(" ORDER BY NOMBRE"),
                  "IDLISTA");
  } else {
    // For other tags the tag itself is the table's name. It is copied because tag is const and the
    // call takes variables it can fill.
    QString tabla = tag, descripcion, devuelto, item;
    QString where = es(QStringLiteral("V_TA_Cpra_Vta"))
                        ? QStringLiteral(" WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS NULL)")
                        : QString();
    ConsultaTabla(tabla, descripcion, devuelto, item, true, where);
    valor = devuelto;  // the chosen key, "" when none was chosen
  }
  // The cell editor stands over its cell before Enter confirms the value there.
  if (caja == txtEdit2 && !editor_->Visible()) editor_->Abre(32);
  // The value is set first and then confirmed by a simulated Enter, so a looked-up value goes
  // through the same validation and advance as a typed one. The key needs a variable because the
  // signal passes it by reference.
  caja->SetText(valor);
  int enter = grid::vbKeyReturn;
  emit Events(caja)->KeyDown(enter, 0);
  // No draft loaded: the selection was never emptied, so nothing is added back.
  if (esBorrador && !borradorCargado_) guardadas_.clear();
  // Reached after any lookup, not only a draft's. The clearing above must come first, or the kept
  // lines would be added to a selection that still has them.
  ObtieneArt(MSFlexGrid2->model(), false);
}
