/*
 * Runs the quick creation form: it binds keys, buttons and boxes to their handlers, checks what
 * was typed and hands it to AltaArticulos to be saved. The usual path is Inicializa to prepare the
 * boxes, CmdAlta_Click to validate, Datos to copy the boxes into a DatosArticulo, and then the
 * codes given by the save shown back before the form is reset. Grabando bars a second save while
 * one runs, and HayError carries the outcome of a check or a save. Ticks and options are stored as
 * they change and again on unload, with failures ignored so that they never stop the work.
 */
#include "articles/create/FrmArtAlta.h"

#include "articles/create/GrabaArticulo.h"
#include "articles/create/ServiciosAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Ini.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/printing/DialogoArchivo.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/MemoriaFormularioDB.h"

#include <QTreeWidget>

using namespace forms;

namespace {

// Key codes as the KeyDown event delivers them.
constexpr int kF2 = 113, kF5 = 116, kF7 = 118, kEsc = 27;
const QString kIni = QStringLiteral("KM000ZT.INI");

// The section begins with gMaquinaUsuario, so the tick is kept apart for each value of it.
QString SeccionLimpiar() { return gMaquinaUsuario + QStringLiteral("LimpiarPantallaDeArticulos"); }

bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The order matters: Conecta binds controls that CreaControles has to have made, and Form_Load
// then fills them.
FrmArtAlta::FrmArtAlta(bool desdeConsulta, QWidget* parent)
    : Form(parent), DesdeConsulta(desdeConsulta) {
  CreaControles();
  Conecta();
  Form_Load();
}

FrmArtAlta::~FrmArtAlta() = default;

TextBox* FrmArtAlta::Box(const QString& dataField) const {
  return txtFields.ByDataField(dataField);
}

void FrmArtAlta::Conecta() {
  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int) {
    // The key is copied because KeyCode is zeroed before the action, which marks it as used even
    // if the action hides the form. Other keys return earlier and keep their code for the box that
    // has the focus.
    const int tecla = KeyCode;
    if (tecla != kF2 && tecla != kEsc && tecla != kF7 && tecla != kF5) return;
    KeyCode = 0;
    if (tecla == kF2) CmdAlta_Click();
    if (tecla == kEsc) cmdCancelar_Click();
    if (tecla == kF7) CmdMaestro_Click();
    if (tecla == kF5) Consultar();
  });
  connect(this, &Form::Unload, this, [this](int&) { Form_Unload(); });
  connect(UtilKor1, &UtilKor::click, this, &FrmArtAlta::UtilKor1_click);
  txtFields.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::GotFocus,
                   [this](int i) { txtFields_GotFocus(i); });
  txtFields.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::LostFocus,
                   [this](int i) { txtFields_LostFocus(i); });
  txtFields.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::KeyDown,
                   [this](int i, int& k, int s) { txtFields_KeyDown(i, k, s); });
  txtFields.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::KeyPress,
                   [this](int i, int& KeyAscii) {
                     QChar c(KeyAscii);
                     // An error in the filter is swallowed, so a fault there does not block
                     // typing.
                     vb::IgnoreErrors([&] { gControles().FiltraTecla(txtFields(i), c); });
                     KeyAscii = c.unicode();
                   });
  txtFields.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::Validate,
                   [this](int i, bool&) { txtFields_Validate(i); });
  // Enter in a description or a check box goes on to the next box, as in the data boxes.
  const auto avanza = [](int, int& k, int) { gControles().AvanzaControl(k); };
  TxtDesc.OnEach([](TextBox* t) { return Events(t); }, &ControlEvents::KeyDown, avanza);
  ChkFields.OnEach([](CheckBox* c) { return Events(c); }, &ControlEvents::KeyDown, avanza);
  connect(CmdAlta, &CommandButton::Click, this, &FrmArtAlta::CmdAlta_Click);
  connect(CmdCancelar, &CommandButton::Click, this, &FrmArtAlta::cmdCancelar_Click);
  connect(CmdConsultar, &CommandButton::Click, this, &FrmArtAlta::Consultar);
  connect(CmdMaestro, &CommandButton::Click, this, &FrmArtAlta::CmdMaestro_Click);
  connect(Command1, &CommandButton::Click, this, &FrmArtAlta::Command1_Click);
  connect(CmdPegar, &CommandButton::Click, this, &FrmArtAlta::CmdPegar_Click);
  connect(CmdBuscar1, &CommandButton::Click, this, &FrmArtAlta::CmdBuscar1_Click);
  connect(CmdGoogle, &CommandButton::Click, this, &FrmArtAlta::CmdGoogle_Click);
  connect(CmdQuitar1, &CommandButton::Click, this, &FrmArtAlta::CmdQuitar1_Click);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
  // Each of these options is stored under its own object name at the click, and Form_Activate
  // reads it back by the same name.
  for (CheckBox* c : {ChkBaseMaestra, ChkBuscarImagen, ChkControlPrecios, ChkOrdenDP})
    connect(c, &CheckBox::Click, this, [this, c] {
      vb::IgnoreErrors([&] { GrabaUltimosValoresDB(this, QString(), c->objectName(), false); });
    });
  connect(ChkLimpiar, &CheckBox::Click, this, &FrmArtAlta::GrabaLimpiar);
}

// Inicializa runs before the stored tick of ChkLimpiar is read, so that tick takes effect from the
// next reset on.
void FrmArtAlta::Form_Load() {
  if (DesdeConsulta) Label1->setVisible(false);
  Inicializa();
  cargarbotones();
  CarpetaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed();
  ChkBaseMaestra->SetValue(Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty() ? 0 : 1);
  ChkLimpiar->SetValue(
      gIni().LeeValorIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"), QStringLiteral("0"))
                  .trimmed() == QLatin1String("1")
          ? 1
          : 0);
  // The number of letters C in the setting, in either case, is the number of code digits: a text
  // with six of them gives 6, and one with none falls back to 5.
  const int c =
      int(Cfg(QStringLiteral("TIPOEAN")).trimmed().count(QLatin1Char('C'), Qt::CaseInsensitive));
  DigitosCodigo = c == 0 ? 5 : c;
}

// Runs on each showing and not just the first, so a form that was hidden after a save gets its
// options and focus again.
void FrmArtAlta::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  Form_Activate();
}

void FrmArtAlta::Form_Activate() {
  // One guard per box, so a value that cannot be read does not keep the others from being
  // restored.
  for (CheckBox* c : {ChkBuscarImagen, ChkBaseMaestra, ChkOrdenDP, ChkControlPrecios})
    vb::IgnoreErrors([&] { RecuperaUltimosValoresDB(this, QString(), c->objectName()); });
  txtFields(8)->setFocus();
}

void FrmArtAlta::Form_Unload() {
  vb::IgnoreErrors([&] { GrabaUltimosValoresDB(this, QString(), QString(), false); });
  GrabaLimpiar();
}

void FrmArtAlta::GrabaLimpiar() {
  vb::IgnoreErrors([&] {
    gIni().GrabaValorIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"),
                         QString::number(ChkLimpiar->Value()));
  });
}

// Returns the form to the state for a new article, at load, after a save and before
// CmdMaestro_Click looks a code up. Most steps that touch settings or controls are guarded one by
// one, so a failure in one does not skip those after it.
void FrmArtAlta::Inicializa() {
  vb::IgnoreErrors([&] { EsRetail = Es(Cfg(QStringLiteral("RETAIL")).trimmed(), "SI"); });
  vb::IgnoreErrors([&] {
    // Unticked, the form's controls are cleared. Ticked, the typed values stay and just the
    // article code is emptied, so the next save does not carry the previous one. The tax rate,
    // descriptions, check boxes and pictures are reset further down in both cases.
    if (ChkLimpiar->Value() == 0)
      gControles().LimpiaControles(this);
    else
      Box(QStringLiteral("IdArticulo"))->SetText(QString());
  });
  vb::IgnoreErrors([&] {
    txtFields(8)->selectAll();
    txtFields(8)->setFocus();
  });
  PicLogo->SetPicture(QImage());
  imglogo->SetPicture(QImage());
  // Retail mode shows these controls, but nothing here hides them again when it is off.
  if (EsRetail) {
    Box(QStringLiteral("Precio"))->setEnabled(true);
    Box(QStringLiteral("Precio"))->setVisible(true);
    Box(QStringLiteral("Utl_P1"))->setVisible(true);
    lbRubro(4)->setVisible(true);
  }
  pIdLista.clear();
  PreciosConIVA = Es(Cfg(QStringLiteral("MaestroArticuloConIva")).trimmed(), "SI");
  lblPreciosIva->setVisible(EsRetail || PreciosConIVA);
  // The rate is read while it is still 0; once it has a value, later resets use it without reading
  // the setting again.
  if (AlicuotaIVA == vb::Currency())
    AlicuotaIVA = gUtiles().ConvierteMoneda(Cfg(QStringLiteral("PIVA")));
  pIdLista = Cfg(QStringLiteral("Sabo_ListaPR"));
  vb::IgnoreErrors([&] {
    LblLista->SetCaption(QStringLiteral("Lista: ") + pIdLista + QLatin1Char(' ') +
                         gDB().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"),
                                          gUtiles().FormateaCodigo(pIdLista.trimmed(), 4),
                                          QStringLiteral("Nombre"), QStringLiteral("IdLista"), 8,
                                          QString(), true, true));
  });
  Box(QStringLiteral("TasaIVA"))->SetText(AlicuotaIVA.toString());
  for (int i = 0; i <= 2; ++i) TxtDesc(i)->SetText(QString());
  for (CheckBox* c : ChkFields.Members()) c->SetValue(0);
  LblProceso->setStyleSheet(QStringLiteral("background:white;"));
  // This also releases the guard that CmdAlta_Click sets, so a successful save ends its busy state
  // here.
  Grabando = false;
  LblProceso->SetCaption(QString());
  UltimoPrecio = UltimoCosto = vb::Currency();
  EsNuevo = true;
  ArticuloExistente = false;
}

// Hands the saved code over once: it goes into the barcode box and is then forgotten, so a second
// call without a save in between empties that box.
QString FrmArtAlta::PonerCodigo() {
  Box(QStringLiteral("Codigo"))->SetText(CodArtNuevo.trimmed());
  CodArtNuevo.clear();
  return QString();
}

// The first argument of each item is the tag that UtilKor1_click compares, so the two have to
// change together.
void FrmArtAlta::cargarbotones() {
  vb::IgnoreErrors([&] {
    UtilKor1->ClearItems();
    UtilKor1->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"),
                      QStringLiteral("F5 Consultar"));
    UtilKor1->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"),
                      QStringLiteral("ESC Cancelar"));
    UtilKor1->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"),
                      QStringLiteral("F2 Grabar"));
  });
}

void FrmArtAlta::UtilKor1_click(QString& BTag) {
  if (Es(BTag, "CONSULTAR")) cmdConsultar_Click();
  if (Es(BTag, "GRABAR")) CmdAlta_Click();
  if (Es(BTag, "CANCELAR")) cmdCancelar_Click();
}

// Checks the description and the amounts, saves, and then either leaves the boxes for another try
// or shows the new codes and resets the form. pAceptar is set at the start, so on its own it does
// not tell that a save succeeded.
void FrmArtAlta::CmdAlta_Click() {
  if (Grabando) return;  // a second F2 while the save runs
  pAceptar = true;
  // Each early return below has to clear this flag, or the form would refuse further saves.
  Grabando = true;
  if (txtFields(1)->Text().trimmed().isEmpty()) {
    dialogs::MsgBox(QStringLiteral("Debe ingresar la descripción del artículo para darlo de alta."),
                    dialogs::vbInformation, QStringLiteral("Atención"));
    Grabando = false;
    txtFields(1)->setFocus();
    return;
  }
  // what the boxes refuse is not saved, however the box was left
  for (const char* campo : {"TasaIVA", "Costo", "Precio"}) {
    // HayError is read straight after each check, since the next check or the save may change it.
    // The first box refused takes the focus and the rest are not looked at.
    CampoValida(Box(QLatin1String(campo)));
    if (HayError) {
      Grabando = false;
      Box(QLatin1String(campo))->setFocus();
      return;
    }
  }
  DatosArticulo d = Datos();
  const AjustesAlta a{CarpetaImagenes, DigitosCodigo, EsRetail};
  // The label is repainted at once because the save keeps this thread busy and a normal paint
  // would wait until it ends.
  const ResultadoGrabacion r = AltaArticulos(d, a, [this](const QString& t) {
    LblProceso->SetCaption(t);
    LblProceso->repaint();
  });
  pIdLista = r.lista;
  HayError = !r.grabado;
  if (HayError) {  // told already; what was typed stays for another try
    Grabando = false;
    return;
  }
  CodArtNuevo = r.codigo;
  // This has to come before Inicializa, which decides whether the codes shown stay or are cleared.
  MuestraCodigosGrabados(d);
  Inicializa();
  // Set after Inicializa, which empties this label.
  LblProceso->setStyleSheet(QStringLiteral("background:white;"));
  LblProceso->SetCaption(QStringLiteral("Se ha grabado correctamente el articulo ") + CodArtNuevo);
  // A form opened from the query stays open for the next article; otherwise it is hidden and
  // Cerrado tells the opener.
  if (!DesdeConsulta) {
    Hide();
    emit Cerrado();
  }
}

// Unlike a save, which at most hides the form, cancelling also unloads it after Cerrado has been
// emitted.
void FrmArtAlta::cmdCancelar_Click() {
  pAceptar = false;
  Hide();
  emit Cerrado();
  UnloadForm();
}

void FrmArtAlta::CmdMaestro_Click() {
  // The code is put aside because Inicializa may clear the box. It is then written back and
  // checked as if it had been typed.
  const QString codigo = txtFields(8)->Text();
  Inicializa();
  txtFields(8)->SetText(codigo);
  CampoValida(txtFields(8));
}

void FrmArtAlta::Command1_Click() {
  // The service is optional: a null pointer means that none is installed, and the label says so
  // instead.
  if (InformacionProducto* s = InformacionProductoInstalada())
    s->ObtenerDescMaestra2025(*this, txtFields(8)->Text(), false);
  else
    LblProceso->SetCaption(QString::fromUtf8(kServicioNoConfigurado));
}

// What the save gave: the article's code, the codes of a category, brand or unit typed as a
// description only, and the barcode of an article sold by weight. The clearing then keeps
// them when "Mantener valores al grabar" is ticked.
void FrmArtAlta::MuestraCodigosGrabados(const DatosArticulo& d) {
  Box(QStringLiteral("IdArticulo"))->SetText(d.idArticulo.trimmed());
  Box(QStringLiteral("IdRubro"))->SetText(d.idRubro);
  Box(QStringLiteral("IdTipo"))->SetText(d.idTipo);
  Box(QStringLiteral("IdUnidad"))->SetText(d.idUnidad);
  Box(QStringLiteral("Codigo"))->SetText(d.codigoBarra.trimmed());
}

// Copies the boxes as typed, without trimming or converting; the code that writes the rows does
// both. Codes and descriptions travel together, so that a category, brand or unit with just a
// description can still be given a code.
DatosArticulo FrmArtAlta::Datos() const {
  DatosArticulo d;
  auto t = [this](const char* campo) { return Box(QLatin1String(campo))->Text(); };
  d.codigoBarra = t("Codigo");
  d.descripcion = t("Descripcion");
  d.tasaIVA = t("TasaIVA");
  d.costo = t("Costo");
  d.margen = t("Utl_P1");
  d.precio = t("Precio");
  d.idArticulo = t("IdArticulo");
  d.idUnidad = t("IdUnidad");
  d.idRubro = t("IdRubro");
  d.idTipo = t("IdTipo");
  d.idFamilia = t("IdFamilia");
  d.cuentaProveedor = t("CuentaProveedor");
  d.codigoArtProveedor = t("CodigoArtProveedor");
  d.rutaImagen = t("RutaImagen");
  // The indexes are fixed by position: 0 is the category, 1 the brand and 2 the unit.
  d.descRubro = TxtDesc(0)->Text();
  d.descTipo = TxtDesc(1)->Text();
  d.descUnidad = TxtDesc(2)->Text();
  d.exento = ChkFields(0)->Value() == 1;
  d.pesable = ChkFields(1)->Value() == 1;
  // Taken from the picture on the form and not from the path, which may be blank while a picture
  // is shown.
  d.tieneImagen = !imglogo->Picture().isNull();
  d.articuloExistente = ArticuloExistente;
  return d;
}
