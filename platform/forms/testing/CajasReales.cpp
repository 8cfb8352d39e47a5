/*
 * Shows real message boxes and answers them from a queue. msgBox records the prompt, takes the
 * next answer and owner, and runs the box modally while a timer clicks the matching button. The
 * object stays installed as dialog hook from its constructor to its destructor.
 */
#include "platform/forms/testing/CajasReales.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/QtDialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace forms::testing {

CajasReales::CajasReales(QList<int> respuestas, QList<QWidget*> duenos)
    : respuestas_(std::move(respuestas)), duenos_(std::move(duenos)) {
  dialogs::installHook(this);
}

CajasReales::~CajasReales() { dialogs::removeHook(this); }

int CajasReales::msgBox(const QString& prompt, int buttons, const QString& title) {
  vistas << prompt;
  const int respuesta = respuestas_.isEmpty() ? dialogs::vbCancel : respuestas_.takeFirst();
  QWidget* dueno = duenos_.isEmpty() ? nullptr : duenos_.takeFirst();
  const std::unique_ptr<QMessageBox> caja(
      dueno ? dialogs::QtDialogs::createMessageBox(prompt, buttons, title, dueno)
            : dialogs::QtDialogs::createMessageBox(prompt, buttons, title));
  QMessageBox* c = caja.get();
  // Has to be set before exec(), which blocks: the click comes from the box's own event loop. A
  // button must carry the answer, since without a click exec() keeps waiting.
  QTimer::singleShot(300, c, [c, respuesta] {
    for (QAbstractButton* b : c->buttons())
      if (b->property("vbAnswer").toInt() == respuesta) b->click();
  });
  caja->exec();
  return dialogs::QtDialogs::answerOf(c);
}

bool CajasReales::inputBox(const QString&, const QString&, const QString&, QString*) {
  ADD_FAILURE() << "no input box expected";
  return false;
}

}  // namespace forms::testing
