/*
 * Builds a yes/no notice with fixed positions and keeps the user's answers in public fields. The
 * caller sets `mensaje` before the window is shown, because the text is copied to the label at the
 * first show. The buttons record Opcion and end the dialog, and the check box drives Mostrar.
 */
#include "ui/common/frmMsgBox.h"

#include <QStyle>

#include "ui/common/ControlesFormulario.h"

namespace {
// Measures come in twips and any fraction of a pixel is dropped.
QRect Twips(int x, int y, int ancho, int alto) {
  return QRect(x / kTwipsPorPixel, y / kTwipsPorPixel, ancho / kTwipsPorPixel,
               alto / kTwipsPorPixel);
}
}  // namespace

frmMsgBox::frmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmMsgBox"));
  setWindowTitle(QStringLiteral("Aviso al Usuario"));
  resize(Twips(0, 0, 4680, 1065).size());

  lblTexto = new QLabel(this);
  lblTexto->setObjectName(QStringLiteral("lblTexto"));
  lblTexto->setGeometry(Twips(90, 90, 3600, 570));
  lblTexto->setWordWrap(true);

  cmdSi = new QPushButton(QStringLiteral("Si"), this);
  cmdSi->setObjectName(QStringLiteral("cmdSi"));
  cmdSi->setGeometry(Twips(90, 690, 900, 330));
  cmdNO = new QPushButton(QStringLiteral("No"), this);
  cmdNO->setObjectName(QStringLiteral("cmdNO"));
  cmdNO->setGeometry(Twips(1050, 690, 900, 330));
  chkMostrar = new QCheckBox(QStringLiteral("No volver a mostrar"), this);
  chkMostrar->setObjectName(QStringLiteral("chkMostrar"));
  chkMostrar->setGeometry(Twips(2040, 690, 2550, 330));

  const QStyle::StandardPixmap iconos[5] = {
      QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
      QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning, QStyle::SP_FileDialogInfoView};
  for (int i = 0; i < 5; ++i) {
    Image1[i] = new QLabel(this);
    Image1[i]->setObjectName(QStringLiteral("Image1"));
    Image1[i]->setProperty("Index", i);
    // The five icons share one rectangle, so only one may be visible at a time; place 4 is the one
    // shown until MuestraIcono is called.
    Image1[i]->setGeometry(Twips(3915, 90, 480, 480));
    Image1[i]->setPixmap(style()->standardIcon(iconos[i]).pixmap(Image1[i]->size()));
    Image1[i]->setVisible(i == 4);
  }

  connect(cmdSi, &QPushButton::clicked, this, [this] {
    // Set before accept(), so the answer is ready when the dialog returns.
    Opcion = true;
    accept();
  });
  connect(cmdNO, &QPushButton::clicked, this, [this] {
    Opcion = false;
    reject();
  });
  // The signal comes only when the mark changes, so Mostrar keeps its initial false until then.
  connect(chkMostrar, &QCheckBox::toggled, this, [this](bool marcado) { Mostrar = !marcado; });
}

int frmMsgBox::LugarIcono(int tipo) {
  switch (tipo) {
    case 16:
      return 0;
    case 64:
      return 1;
    case 32:
      return 2;
    case 48:
      return 3;
    default:
      return 4;
  }
}

void frmMsgBox::MuestraIcono(int tipo) {
  const int lugar = LugarIcono(tipo);
  for (int i = 0; i < 5; ++i) Image1[i]->setVisible(i == lugar);
}

void frmMsgBox::showEvent(QShowEvent* evento) {
  // Only the first show resets the answer and loads the text; showing the same window again keeps
  // both.
  if (!cargado_) {
    cargado_ = true;
    Opcion = false;
    chkMostrar->setChecked(false);
    lblTexto->setText(mensaje);
  }
  QDialog::showEvent(evento);
}
