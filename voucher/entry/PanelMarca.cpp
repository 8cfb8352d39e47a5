/*
 * Runs the panel where a user picks a brand, types the supplier's code and a quantity, and gets a
 * new voucher line. Keys in the brand box fill a drop-down list of matching brands, and choosing
 * one moves on to the code box and then to the quantity. Key, button and focus loss all end in
 * CmdAceptarMarca_Click, which looks the article up and adds it through agrega. In the other
 * direction, FilaActual shows the brand data of the grid's current article. Two flags, enAlta_ and
 * agregando_, keep these paths from disturbing each other during an add.
 */
#include "voucher/entry/PanelMarca.h"

#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/MarcaRapida.h"

#include <QGridLayout>
#include <QListWidget>
#include <QScopeGuard>

namespace {

constexpr int kAbajo = 40;  // the down arrow
constexpr int kEnter = 13;
constexpr qint64 kBlanco = 0xFFFFFF;
// Put in the list's tooltip to mark that it holds brands; teclaLista checks it before taking an
// item.
const QString kLista = QStringLiteral("MARCA");

// A run-time fault of a step of the panel: told (unless the data layer told it already),
// and the step left; the retry answer runs it again.
template <class Cuerpo>
bool Paso(const char* rutina, Cuerpo&& cuerpo) {
  return vb::RunStep(std::forward<Cuerpo>(cuerpo), [&](int) {
    return stock::ReintentaTrasError(QLatin1String(rutina)) ? vb::ErrorAnswer::Retry
                                                            : vb::ErrorAnswer::Leave;
  });
}

}  // namespace

PanelMarca::PanelMarca(VentanaMarca& ventana, QWidget* parent, QWidget* lista)
    : forms::Frame(QString(), parent, QStringLiteral("FrmMarca")), v_(ventana) {
  // The selector names this frame, so the green does not spread to the boxes inside it.
  setStyleSheet(QStringLiteral("QGroupBox#FrmMarca { background-color: #008000; }"));
  Label10 = new forms::Label(
      QStringLiteral(" MARCA / COD.PROV.            DESCRIPCION                              "
                     "                                         CANTIDAD"),
      this, QStringLiteral("Label10"));
  Label10->setStyleSheet(
      QStringLiteral("color: white; font-weight: bold; background-color: #004000;"));
  TxtMarca_Nombre = new forms::TextBox(this, QStringLiteral("TxtMarca_Nombre"));
  TxtMarca_Nombre->SetTag(QStringLiteral("Marca"));
  TxtMarca_Nombre->setToolTip(QStringLiteral("Ingrese la Marca buscada"));
  TxtMarca_CodArtProv = new forms::TextBox(this, QStringLiteral("TxtMarca_CodArtProv"));
  TxtMarca_CodArtProv->SetTag(QStringLiteral("ArticuloMarca"));
  TxtMarca_CodArtProv->setToolTip(
      QStringLiteral("Ingrese el codigo de articulo del proveedor segun la marca"));
  LblDescArticulo = new forms::Label(QString(), this, QStringLiteral("LblDescArticulo"));
  LblDescArticulo->setWordWrap(true);
  LblDescArticulo->setStyleSheet(QStringLiteral("color: white;"));
  TxtMarca_Cantidad = new forms::TextBox(this, QStringLiteral("TxtMarca_Cantidad"));
  TxtMarca_Cantidad->SetDataField(QStringLiteral("Cantidad"));
  CmdAceptarMarca =
      new forms::CommandButton(QStringLiteral("Agregar"), this, QStringLiteral("CmdAceptarMarca"));

  auto* l = new QGridLayout(this);
  l->addWidget(Label10, 0, 0, 1, 5);
  l->addWidget(TxtMarca_Nombre, 1, 0);
  l->addWidget(LblDescArticulo, 1, 1, 2, 1);
  l->addWidget(TxtMarca_Cantidad, 1, 2);
  l->addWidget(CmdAceptarMarca, 1, 3);
  l->addWidget(TxtMarca_CodArtProv, 2, 0);
  l->setColumnStretch(1, 1);

  // The list opens below the panel's bottom edge, where a child of the panel would be clipped. It
  // therefore belongs to the given widget or the parent, and to the panel only when there is
  // neither.
  QWidget* duenio = lista ? lista : (parent ? parent : this);
  ListBuscaTextual = new QListWidget(duenio);
  ListBuscaTextual->setObjectName(QStringLiteral("ListBuscaTextual"));
  ListBuscaTextual->hide();
  hide();

  using forms::Events;
  connect(Events(TxtMarca_Nombre), &forms::ControlEvents::KeyDown, this, &PanelMarca::teclaMarca);
  connect(Events(TxtMarca_CodArtProv), &forms::ControlEvents::KeyDown, this,
          &PanelMarca::teclaCodigo);
  connect(Events(ListBuscaTextual), &forms::ControlEvents::KeyDown, this, &PanelMarca::teclaLista);
  connect(Events(TxtMarca_Cantidad), &forms::ControlEvents::KeyDown, this,
          [this](int& KeyCode, int) {
            if (gControles().EsTeclaAvance(KeyCode)) CmdAceptarMarca_Click();
          });
  // Leaving the quantity box adds the line too. The cancel argument is not used, so a refused add
  // does not hold the focus here. With brand and code both blank, agrega returns without a
  // message, so passing through an empty panel is silent.
  connect(Events(TxtMarca_Cantidad), &forms::ControlEvents::Validate, this,
          [this](bool&) { CmdAceptarMarca_Click(); });
  connect(CmdAceptarMarca, &forms::CommandButton::Click, this, [this] { CmdAceptarMarca_Click(); });
  connect(Events(TxtMarca_Nombre), &forms::ControlEvents::GotFocus, this,
          [this] { entra(TxtMarca_Nombre, true); });
  connect(Events(TxtMarca_CodArtProv), &forms::ControlEvents::GotFocus, this, [this] {
    entra(TxtMarca_CodArtProv, true);
    ocultaLista();
    TxtMarca_CodArtProv->SetCausesValidation(true);
  });
  // The quantity has nothing to look up, so the query is switched off, and the active control is
  // left as it was.
  connect(Events(TxtMarca_Cantidad), &forms::ControlEvents::GotFocus, this, [this] {
    entra(TxtMarca_Cantidad, false);
    v_.HabilitaConsulta(false);
  });
  for (forms::TextBox* caja : {TxtMarca_Nombre, TxtMarca_CodArtProv, TxtMarca_Cantidad})
    connect(Events(caja), &forms::ControlEvents::LostFocus, this, [caja] {
      caja->SetBackColor(kBlanco);
      caja->SetForeColor(0);
    });
}

// consulta tells whether the box can be looked up: only then does it become the window's active
// control with the query enabled.
void PanelMarca::entra(forms::TextBox* caja, bool consulta) {
  caja->SetBackColor(gColorFondo);
  caja->SetForeColor(gColorLetra);
  if (!consulta) return;
  v_.PonControlActivo(caja);
  v_.HabilitaConsulta(true);
}

void PanelMarca::chkMarca_Click(int valor) { setVisible(valor != 0); }

// An add moves the grid's current cell. Without the agregando_ test, a row change reported
// meanwhile would overwrite the brand and code just typed, which must stay for correction if the
// line is refused.
void PanelMarca::FilaActual(const QString& IdArticulo) {
  if (isVisible() && !agregando_) MostrarMarcaCodArtProv(IdArticulo);
}

// The leading :: is needed to reach the free function, because this member hides it by name. Its
// result can be ignored: an article not found returns empty texts, which clear the boxes.
void PanelMarca::MostrarMarcaCodArtProv(const QString& IdArticulo) {
  Paso("MostrarMarcaCodArtProv", [&] {
    QString marca, codigo, descripcion;
    ::MostrarMarcaCodArtProv(IdArticulo, marca, codigo, descripcion);
    TxtMarca_Nombre->SetText(marca);
    TxtMarca_CodArtProv->SetText(codigo);
    LblDescArticulo->SetCaption(descripcion);
  });
}

void PanelMarca::ocultaLista() {
  ListBuscaTextual->clear();
  ListBuscaTextual->hide();
}

void PanelMarca::aLaLista() {
  ListBuscaTextual->setCurrentRow(0);
  ListBuscaTextual->setFocus(Qt::OtherFocusReason);
}

// Each item is the description filled to 200 characters followed by the code in 25. teclaLista
// cuts the description back out with left(200), so both widths must change together.
void PanelMarca::llenaLista(const QString& texto) {
  const auto marcas = BuscaMarcas(texto);
  ListBuscaTextual->clear();
  for (const auto& [codigo, descripcion] : marcas)
    ListBuscaTextual->addItem(gUtiles().RellenaDerecha(descripcion, 200) +
                              gUtiles().RellenaIzquierda(codigo, 25));
  ListBuscaTextual->setToolTip(kLista);
  QWidget* duenio = ListBuscaTextual->parentWidget();
  // Both points are mapped to the list's owner, since move works in its coordinates. The list is
  // three times as wide as the brand box but at least 300: a box of 80 gives 300, one of 150 gives
  // 450.
  const QPoint abajo = mapTo(duenio, QPoint(0, height()));
  ListBuscaTextual->move(TxtMarca_Nombre->mapTo(duenio, QPoint(0, 0)).x(), abajo.y());
  ListBuscaTextual->resize(qMax(TxtMarca_Nombre->width() * 3, 300), 120);
  ListBuscaTextual->show();
  ListBuscaTextual->raise();
  if (ListBuscaTextual->count() > 0) ListBuscaTextual->setCurrentRow(0);
}

// KeyDown comes before the character enters the box, so the first search happens on the third key:
// typing "ACM" searches with "AC" when the M is pressed. Errors are swallowed, so a failed search
// does not interrupt the typing.
void PanelMarca::teclaMarca(int& KeyCode, int) {
  vb::IgnoreErrors([&] {
    if (KeyCode == kAbajo && ListBuscaTextual->isVisible()) return aLaLista();
    if (gControles().EsTeclaAvance(KeyCode)) {
      ocultaLista();
      TxtMarca_CodArtProv->SetFocus();
      return;
    }
    // the text before the key: the second character typed searches with the first alone
    if (TxtMarca_Nombre->Text().size() >= 2)
      llenaLista(TxtMarca_Nombre->Text());
    else
      ocultaLista();
  });
}

void PanelMarca::teclaCodigo(int& KeyCode, int) {
  vb::IgnoreErrors([&] {
    if (KeyCode == kAbajo && ListBuscaTextual->isVisible()) return aLaLista();
    if (gControles().EsTeclaAvance(KeyCode)) TxtMarca_Cantidad->SetFocus();
  });
}

// Keys other than Enter are left to the list itself. Enter closes the list even when no item is
// current.
void PanelMarca::teclaLista(int& KeyCode, int) {
  if (KeyCode != kEnter) return;
  QListWidgetItem* item = ListBuscaTextual->currentItem();
  if (ListBuscaTextual->toolTip() == kLista && item) {
    TxtMarca_Nombre->SetText(item->text().left(200).trimmed());
    TxtMarca_Nombre->SetBackColor(kBlanco);
    // Clearing the list deletes its items, so item must not be used from here on; its text has
    // been copied already.
    ocultaLista();
    TxtMarca_CodArtProv->SetFocus();
  }
  ocultaLista();
}

// Returns true only when a line was added. A fault that leaves the step keeps agregada false, and
// the guard resets enAlta_ on every way out, or later adds would be ignored.
bool PanelMarca::CmdAceptarMarca_Click() {
  // the add moves the focus, which validates the quantity box again
  if (enAlta_) return false;
  enAlta_ = true;
  const auto fin = qScopeGuard([this] { enAlta_ = false; });
  bool agregada = false;
  Paso("CmdAceptarMarca_Click", [&] { agregada = agrega(); });
  return agregada;
}

// Works in a fixed order: look up, add, then clear. The boxes are emptied only after success, so a
// refused entry stays on screen to be corrected.
bool PanelMarca::agrega() {
  ocultaLista();
  const QString marca = TxtMarca_Nombre->Text();
  const QString codigo = TxtMarca_CodArtProv->Text();
  // Only both boxes blank ends silently. With a brand but no code the lookup returns empty, and
  // the user gets the message below.
  if (marca.trimmed().isEmpty() && codigo.trimmed().isEmpty()) return false;
  QString descripcion;
  const QString articulo = ValidaMarca_CodArtProv(marca, codigo, &descripcion);
  LblDescArticulo->SetCaption(descripcion);
  CmdAceptarMarca->setToolTip(articulo);
  // Nothing found is told: the quantity has no line to go to.
  if (articulo.trimmed().isEmpty()) {
    dialogs::MsgBox(QStringLiteral("No existe el articulo, verifique los datos ingresados"),
                    dialogs::vbInformation, QStringLiteral("Atencion"));
    return false;
  }
  v_.PonControlActivo(TxtMarca_Cantidad);
  stock::Grilla& g = v_.Grilla();
  {
    // The inner block limits the flag to the add itself; it is off again before MuestraFila runs,
    // and also after a refusal or an exception.
    agregando_ = true;
    const auto fin = qScopeGuard([this] { agregando_ = false; });
    if (!AgregaCodigoMarca(g, v_.Validacion(), articulo, TxtMarca_Cantidad->Text())) return false;
  }
  // The last row is the blank one AgregaCodigoMarca appended, so the line just added is the one
  // above it.
  v_.MuestraFila(g.Rows() - 1);
  for (forms::TextBox* caja : {TxtMarca_Nombre, TxtMarca_CodArtProv, TxtMarca_Cantidad})
    caja->SetText(QString());
  LblDescArticulo->SetCaption(QString());
  CmdAceptarMarca->setToolTip(QString());
  // Focus goes back to the brand for the next article. The Validate this raises in the quantity
  // box finds enAlta_ still set and does nothing.
  TxtMarca_Nombre->SetFocus();
  return true;
}
