/*
 * Builds a small fixed dialog of two centred plain-text labels above a progress bar. The
 * constructor does all the work; the labels start empty and are public, so other code fills them
 * directly.
 */
#include "exchange/FrmMsg.h"

#include "ui/common/EstiloFormulario.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace exchange {

FrmMsg::FrmMsg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Respuesta del servidor FTP"));
  setObjectName(QStringLiteral("FrmMsg"));
  lbllinea1 = new QLabel;
  lblArchivo = new QLabel;
  pbTotal = new QProgressBar;
  lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
  lblArchivo->setObjectName(QStringLiteral("lblArchivo"));
  pbTotal->setObjectName(QStringLiteral("pbTotal"));
  lbllinea1->setAlignment(Qt::AlignCenter);
  lblArchivo->setAlignment(Qt::AlignCenter);
  lblArchivo->setTextFormat(Qt::PlainText);  // the server's words, never markup
  lbllinea1->setTextFormat(Qt::PlainText);
  auto* v = new QVBoxLayout(this);
  v->addWidget(lbllinea1);
  v->addWidget(lblArchivo);
  v->addWidget(pbTotal);
  // The dialog follows its contents' size hint, so it grows with a longer text and the user cannot
  // resize it.
  v->setSizeConstraint(QLayout::SetFixedSize);
  AplicaEstiloFormulario(this);
}

}  // namespace exchange
