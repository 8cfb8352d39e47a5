/*
 * Shows an account's pending charges as a checkable list and passes the user's choices to the data
 * object d. Form_Load creates one list item per element of d.Filas in the same order, and from
 * then on an item's position is its index in d.Filas: ticks, amount changes and repainting all
 * depend on that. Accepting publishes the ticked rows before the form closes; other ways out skip
 * that step.
 */
#include "voucher/extras/FrmCtrlCargosReales.h"

#include "data/Dll_Utiles.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/EstiloFormulario.h"
#include "voucher/extras/FrmMenus.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeWidget>

namespace vextras {

using grid::PixelsOf;

FrmCtrlCargosReales::FrmCtrlCargosReales(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmCtrlCargosReales"));
  setWindowTitle(QStringLiteral("Control de cargos Reales"));
  resize(PixelsOf(9615), PixelsOf(4620));
  // Lets the form receive keys before the focused control does, which the Esc handler below needs
  // while the list has the focus.
  SetKeyPreview(true);

  Label1 =
      new forms::Label(QStringLiteral("Control de Cargos Reales"), this, QStringLiteral("Label1"));
  Label1->setGeometry(0, 0, PixelsOf(9615), PixelsOf(255));
  Label1->setAlignment(Qt::AlignCenter);
  QFont fuente(QStringLiteral("Times New Roman"), 8);
  fuente.setBold(true), fuente.setItalic(true);
  Label1->setFont(fuente);
  Label1->setAutoFillBackground(true);
  Label1->setBackgroundRole(QPalette::ToolTipBase);

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(0, PixelsOf(240), PixelsOf(9615), PixelsOf(3975));
  ListView1->setRootIsDecorated(false);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // no in-place editing
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  const QStringList titulos = {QStringLiteral("Fecha"), QStringLiteral("Matricula"),
                               QStringLiteral("Concepto"), QStringLiteral("Importe Pendiente"),
                               QStringLiteral("Observaciones")};
  ListView1->setHeaderLabels(titulos);
  const QFontMetrics fm(font());
  // Widths are given in characters and measured as that many "X" in the form's font. The order
  // matches the headings above and the texts in MuestraFila.
  const int anchos[] = {14, 10, 25, 15, 30};
  for (int c = 0; c < 5; ++c)
    ListView1->setColumnWidth(c, fm.horizontalAdvance(QString(anchos[c], QLatin1Char('X'))));

  LblMensaje = new forms::Label(
      QStringLiteral(
          "Puede modifcar el Importe a Aplicar, seleccionandolo con el boton derecho del mouse..."),
      this, QStringLiteral("LblMensaje"));
  LblMensaje->setGeometry(PixelsOf(120), PixelsOf(4320), PixelsOf(6495), PixelsOf(255));
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(PixelsOf(6720), PixelsOf(4320), PixelsOf(2895), PixelsOf(255));

  // Adjusting the form is optional: an error in it must not keep the form from opening.
  vb::IgnoreErrors([&] { gUtiles().AjustaFormulario(this, false); });
  AsignaIconoFormulario(this);

  connect(ListView1, &QTreeWidget::customContextMenuRequested, this, [this] { MenuDeFila(); });
  // Qt sends this signal for changes of text as well as of the check box. Copying the state each
  // time is harmless, and the range check covers an item that is not found, whose index is -1.
  connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) {
    const int fila = ListView1->indexOfTopLevelItem(it);
    if (fila >= 0 && fila < d.Filas.size())
      d.Filas[fila].Marcada = it->checkState(0) == Qt::Checked;
  });
  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { CmdAceptar_Click(); });
  // Esc closes without handing anything back, as the close box does.
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyEscape) k = 0, UnloadForm();
  });
}

// The charges are read first because that also builds the title. The list is then rebuilt with
// every box unticked.
void FrmCtrlCargosReales::Form_Load() {
  d.CargarDatos();
  Label1->SetCaption(d.Titulo);
  ListView1->clear();
  // The list must stay unsorted: reordering the items would tie ticks and amounts to the wrong
  // charges.
  for (int i = 0; i < d.Filas.size(); ++i) {
    auto* it = new QTreeWidgetItem(ListView1);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
    it->setData(0, Qt::UserRole, d.Filas[i].Key);
    MuestraFila(i);
  }
}

void FrmCtrlCargosReales::MuestraFila(int fila) {
  QTreeWidgetItem* it = ListView1->topLevelItem(fila);
  const FilaCargo& f = d.Filas[fila];
  const QStringList textos = {f.Fecha, f.Matricula, f.Concepto, f.Texto, f.Observaciones};
  for (int c = 0; c < 5; ++c) it->setText(c, textos[c]);
}

// Works on the current item, not on the point clicked, and does nothing unless that charge is
// ticked.
void FrmCtrlCargosReales::MenuDeFila() {
  QTreeWidgetItem* it = ListView1->currentItem();
  if (!it || it->checkState(0) != Qt::Checked) return;
  const int fila = ListView1->indexOfTopLevelItem(it);
  // Any answer other than CambiarImporte, compared without regard to case, ends here with the row
  // as it was.
  if (gFrmMenus()
          .Emergente(QStringLiteral("MNU_EmergenteXXVIII"))
          .compare(QStringLiteral("CambiarImporte"), Qt::CaseInsensitive) != 0)
    return;
  // Only the one row is repainted, and only when its amount really changed.
  if (d.CambiaImporte(fila)) MuestraFila(fila);
}

void FrmCtrlCargosReales::CmdAceptar_Click() {
  d.Acepta();
  UnloadForm();
}

void FrmCtrlCargosReales::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  vb::IgnoreErrors([&] {
    const int w = width(), h = height();
    // Clamped at zero, since a very small window would otherwise give a negative size.
    ListView1->resize(std::max(0, w - PixelsOf(240)), std::max(0, h - PixelsOf(1100)));
    CmdAceptar->move(CmdAceptar->x(), h - CmdAceptar->height() - Label1->height() - PixelsOf(180));
    // Done after the list has been resized, because the title band takes its new width from it.
    Label1->resize(ListView1->width(), Label1->height());
  });
}

// The account must be set before Form_Load, whose query filters by it. The form lives only for
// this call, so the choice reaches the caller through gCargosAAplicar.
void FormCargosReales::Muestra(const QString& Cliente, const QString& Matricula) {
  FrmCtrlCargosReales f;
  f.d.Cliente = Cliente, f.d.Matricula = Matricula;
  f.Form_Load();
  f.ShowModal();
}

}  // namespace vextras
