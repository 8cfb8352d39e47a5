/*
 * Asks for a unit and an equivalence for an article in a small form. The caller fills the boxes
 * before showing it and reads UD and Equiv once it hides: Aceptar copies both boxes there after
 * checking them, and Cancelar empties both. Enter, Esc and F5 lead to the same three methods as
 * the buttons.
 */
#include "articles/dialogs/FrmPideEquivalencia.h"

#include "articles/dialogs/ConsultaDialogos.h"
#include "articles/dialogs/Geometria.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Conversion.h"

#include <QStyle>

using namespace forms;

namespace {
void Aviso(const QString& texto) {
  dialogs::MsgBox(texto, dialogs::vbInformation, QStringLiteral("Aviso al Usuario"));
}
}  // namespace

FrmPideEquivalencia::FrmPideEquivalencia(QWidget* parent) : Form(parent) {
  setObjectName(QStringLiteral("FrmPideEquivalencia"));
  setWindowTitle(QStringLiteral("Equivalencia"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  TamanoTwips(this, 4260, 1740);
  // The form must see the keys before the focused box does, or the Enter, Esc and F5 handler below
  // would miss those pressed while typing.
  SetKeyPreview(true);
  gUtiles().AjustaFormulario(this);
  lblArticulo = new Label(QStringLiteral("..."), this, QStringLiteral("lblArticulo"));
  lblArticulo->setGeometry(RectTwips(120, 120, 3975, 615));
  lblArticulo->setFont(QFont(QStringLiteral("Arial"), 10));
  lblArticulo->setWordWrap(true);
  Label1 = new Label(QStringLiteral("UD:"), this, QStringLiteral("Label1"));
  Label1->setGeometry(RectTwips(585, 1020, 675, 300));
  txtUD = new TextBox(this, QStringLiteral("txtUD"));
  txtUD->setGeometry(RectTwips(975, 975, 690, 285));
  txtUD->SetMaxLength(4);
  Label2 = new Label(QStringLiteral("Equivalencia"), this, QStringLiteral("Label2"));
  Label2->setGeometry(RectTwips(1830, 1020, 1050, 210));
  txtEquiv = new TextBox(this, QStringLiteral("txtEquiv"));
  txtEquiv->setGeometry(RectTwips(2865, 960, 795, 285));
  txtEquiv->SetMaxLength(4);
  cmdAceptar = new CommandButton(QStringLiteral("Aceptar"), this, QStringLiteral("cmdAceptar"));
  cmdAceptar->setGeometry(RectTwips(15, 1335, 1875, 420));
  cmdCancelar = new CommandButton(QStringLiteral("Cancelar"), this, QStringLiteral("cmdCancelar"));
  cmdCancelar->setGeometry(RectTwips(1875, 1335, 1470, 420));
  cmdConsultar =
      new CommandButton(QStringLiteral("Consulta"), this, QStringLiteral("cmdConsultar"));
  cmdConsultar->setGeometry(RectTwips(3330, 1335, 945, 420));
  cmdConsultar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int) {
    const int tecla = KeyCode;
    if (tecla != grid::vbKeyReturn && tecla != grid::vbKeyEscape && tecla != grid::vbKeyF5) return;
    // Zeroed before acting, so that the focused control does not handle the key as well; tecla
    // keeps the value for the choice below.
    KeyCode = 0;
    if (tecla == grid::vbKeyReturn)
      Aceptar();
    else if (tecla == grid::vbKeyEscape)
      Cancelar();
    else
      ConsultaUnidad();
  });
  // Key down has already dealt with Enter and Esc, so their characters are dropped here before
  // they reach the focused box.
  connect(this, &Form::KeyPress, this, [](int& KeyAscii) {
    if (KeyAscii == grid::vbKeyReturn || KeyAscii == grid::vbKeyEscape) KeyAscii = 0;
  });
  // Selecting the whole text lets the first digit typed replace the value the caller put there.
  connect(Events(txtEquiv), &ControlEvents::GotFocus, this, [this] { txtEquiv->selectAll(); });
  connect(cmdAceptar, &CommandButton::Click, this, &FrmPideEquivalencia::Aceptar);
  connect(cmdCancelar, &CommandButton::Click, this, &FrmPideEquivalencia::Cancelar);
  connect(cmdConsultar, &CommandButton::Click, this, &FrmPideEquivalencia::ConsultaUnidad);
}

// Hides only when both checks pass. A failed check warns and returns with the form still open and
// UD and Equiv untouched. The unit is trimmed for the table check only: both results are handed
// over as typed.
void FrmPideEquivalencia::Aceptar() {
  if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_Unidad"), txtUD->Text().trimmed(),
                           QStringLiteral("IDUNIDAD"), nullptr, 8, QString(), true)) {
    Aviso(QStringLiteral("La unidad de medida informada es incorrecta!!!"));
    return;
  }
  if (txtEquiv->Text().trimmed().isEmpty() || !vb::IsNumeric(txtEquiv->Text())) {
    Aviso(QStringLiteral("La equivalencia informada es incorrecta!!!"));
    return;
  }
  UD = txtUD->Text();
  Equiv = txtEquiv->Text();
  Hide();
}

// Also wipes the results of an earlier acceptance, so a form shown twice cannot return old values
// after a cancel.
void FrmPideEquivalencia::Cancelar() {
  UD.clear();
  Equiv.clear();
  Hide();
}

// With no lookup installed the value is the empty text, the same as a lookup left without a
// choice, and the box is emptied.
void FrmPideEquivalencia::ConsultaUnidad() {
  ConsultaDialogos* consulta = ConsultaInstalada();
  const QString valor =
      consulta ? consulta->ConsultaSearch(QStringLiteral("V_TA_UNIDAD"), QStringLiteral("Idunidad"))
               : QString();
  txtUD->SetText(valor.trimmed());
}
