// Keys and mouse of the search box, the list and the three pictures.

#include "ui/codelookup/BusquedaCodigo.h"

#include <QListWidget>

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/DefinicionBusqueda.h"

namespace {

constexpr int kEnter = 13, kEsc = 27, kAbajo = 40, kRetroceso = 8;

}  // namespace

// Handlers on one signal run in the order they are connected, and the key arrives by reference.
// teclaPrevia is connected first, so the Down handler sees an Esc already zeroed.
void BusquedaCodigo::conectaEventos() {
  // Text written by code passes here as well as typing. CodigoNoConfirmado keeps the text after
  // Busqueda has emptied Buscar.
  connect(TxtBusqueda, &forms::TextBox::Change, this, [this] {
    vb::IgnoreErrors([&] {
      Buscar = TxtBusqueda->Text();
      CodigoNoConfirmado = Buscar;
      Busqueda();
    });
  });
  // The control sees Esc before its children (its key preview).
  for (QWidget* w : {static_cast<QWidget*>(TxtBusqueda), static_cast<QWidget*>(LstBusqueda)})
    connect(forms::Events(w), &forms::ControlEvents::KeyDown, this,
            [this](int& k, int s) { teclaPrevia(k, s); });
  connect(forms::Events(TxtBusqueda), &forms::ControlEvents::KeyDown, this, [this](int& k, int) {
    if (k == kAbajo && !calendarioVisible()) {
      LstBusqueda->setFocus();
      // Making row 0 current also writes its description into the box through alClicLista, without
      // a new search.
      if (LstBusqueda->count() > 0) LstBusqueda->setCurrentRow(0);
      k = 0;
    }
  });
  connect(forms::Events(TxtBusqueda), &forms::ControlEvents::KeyPress, this, [this](int& a) {
    if (a == kEnter) {
      a = 0;
      vb::IgnoreErrors([&] { enterEnBusqueda(); });
    } else if (a == kEsc) {
      a = 0;  // already answered by the key preview: the empty code is reported once
    } else {
      ClsDatosOk(TxtBusqueda, a);
    }
  });
  // In list mode the caret goes to the end so typing continues the text; in date mode it goes to
  // the start position, limited to the text's length.
  connect(forms::Events(TxtBusqueda), &forms::ControlEvents::GotFocus, this, [this] {
    if (!calendarioVisible())
      TxtBusqueda->SetSelStart(int(TxtBusqueda->Text().size()));
    else
      TxtBusqueda->SetSelStart(std::min(selStartInicial_, int(TxtBusqueda->Text().size())));
  });
  // Both signals are needed: moving with the arrows raises only currentItemChanged, and clicking
  // the row that is already current raises only itemClicked.
  connect(LstBusqueda, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { alClicLista(i); });
  connect(LstBusqueda, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* i, QListWidgetItem*) { alClicLista(i); });
  connect(LstBusqueda, &QListWidget::itemDoubleClicked, this, [this] { ObtieneCodigo(false); });
  connect(forms::Events(LstBusqueda), &forms::ControlEvents::KeyPress, this, [this](int& a) {
    if (a == kEnter) {
      a = 0;
      ObtieneCodigo(false);
    }
  });
  connect(forms::Events(LstBusqueda), &forms::ControlEvents::KeyUp, this, [this](int& k, int) {
    const QString t = TxtBusqueda->Text().trimmed();
    // Backspace in the list shortens the box by one character, "MARTIN" to "MARTI", which starts a
    // new search.
    if (k == kRetroceso && !t.isEmpty()) TxtBusqueda->SetText(t.left(t.size() - 1));
  });
  connect(IMGOK, &forms::PictureBox::Click, this, [this] { clicAceptar(); });
  connect(ImgX, &forms::PictureBox::Click, this, [this] { clicCancelar(); });
  connect(imgMas, &forms::PictureBox::Click, this,
          [this] { vb::IgnoreErrors([&] { clicAlta(); }); });
}

// Esc empties the box and reports an empty code, the same result as clicCancelar.
void BusquedaCodigo::teclaPrevia(int& KeyCode, int) {
  if (KeyCode != kEsc) return;
  KeyCode = 0;
  TxtBusqueda->SetText(QString());
  // Covers a box that was already empty, where no Change may come to empty Buscar.
  Buscar.clear();
  ObtieneCodigo(true);
}

// Offers to add a row only if the add picture is enabled, the list is empty and the text is longer
// than four characters: "JUAN" is reported as typed, "JUANA" brings up the question. isHidden
// reads the picture's own state, even when its parent is not showing.
void BusquedaCodigo::enterEnBusqueda() {
  const QString t = TxtBusqueda->Text().trimmed();
  if (imgMas->isHidden() || LstBusqueda->count() > 0 || t.size() <= 4) return ObtieneCodigo(true);
  const int r =
      dialogs::MsgBox(NombreTablaParaUsuario(def_.Tabla) + u'\n' +
                          QStringLiteral("Desea dar de alta un registro nuevo?"),
                      dialogs::vbYesNo + dialogs::vbQuestion, QStringLiteral("Aviso al operador"));
  if (r == dialogs::vbYes)
    clicAlta();
  else
    ObtieneCodigo(true);
}

void BusquedaCodigo::clicAceptar() {
  const QListWidgetItem* item = LstBusqueda->currentItem();
  // A selected row wins over the typed text; otherwise the picture acts like Enter in the box.
  if (item && item->isSelected() && !item->text().trimmed().isEmpty())
    ObtieneCodigo(false);
  else
    vb::IgnoreErrors([&] { enterEnBusqueda(); });
}

void BusquedaCodigo::clicCancelar() {
  TxtBusqueda->SetText(QString());
  ObtieneCodigo(true);
}
