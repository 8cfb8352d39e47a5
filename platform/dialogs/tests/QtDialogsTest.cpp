/*
 * Checks the message and input boxes both as built and as answered on screen. Some tests take a
 * box from createMessageBox and read its texts, buttons, flags and position without blocking; the
 * others call msgBox or inputBox, which return only once the box is closed. For those,
 * whenModalShown has to be called first, so that a timer finds the box and answers it from inside
 * the box's own event loop. The application title outlives a test, so the test that sets it also
 * clears it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/QtDialogs.h"

using namespace dialogs;

namespace {

// Runs action on the modal box once it is up (the box's exec() blocks the test).
void whenModalShown(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  // The timer keeps firing every 10 ms while exec() runs its nested event loop. A tick that finds
  // no visible modal widget just waits for the next one.
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Stopped before the action runs, so one call answers one box. deleteLater is needed because
    // the running lambda belongs to this timer's connection and must outlive the call.
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

// The match is exact, case and any "&" mark included; nullptr when no button carries the text.
QPushButton* buttonNamed(QWidget* box, const QString& text) {
  for (QPushButton* b : box->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

TEST(QtDialogs, SpanishButtonsInOrderWithTheDefault) {
  std::unique_ptr<QMessageBox> box(QtDialogs::createMessageBox(
      QStringLiteral("¿Desea salir?"), vbYesNoCancel + vbQuestion + vbDefaultButton2,
      QStringLiteral("Salir")));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Salir"));
  EXPECT_EQ(box->text(), QStringLiteral("¿Desea salir?"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  QStringList texts;
  for (QAbstractButton* b : box->buttons()) texts << b->text();
  // Sorted so that the comparison does not depend on the order in which buttons() lists them.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"Cancelar", "No", "Sí"}));
  // ASSERT rather than EXPECT: a null button must end the test before the next line dereferences
  // it.
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("No"));
  ASSERT_NE(box->escapeButton(), nullptr);
  EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancelar"));
}

TEST(QtDialogs, ShownBoxAnswersTheButtonClicked) {
  // Each row is a style, the text of the button to click and the answer expected: with
  // vbAbortRetryIgnore, clicking "Reintentar" must give vbRetry.
  const struct {
    int style;
    const char* click;
    int answer;
  } cases[] = {
      {vbAbortRetryIgnore + vbCritical, "Reintentar", vbRetry},
      {vbAbortRetryIgnore + vbCritical, "Omitir", vbIgnore},
      {vbAbortRetryIgnore + vbCritical, "Anular", vbAbort},
      {vbYesNo, "No", vbNo},
      {vbOKCancel, "Aceptar", vbOK},
  };
  QtDialogs screen;
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.click);
    // Kept outside the lambda so that a missing button is reported apart from a wrong answer.
    bool found = false;
    // Capturing by reference works because msgBox below does not return until the box has been
    // answered, while box, text and found are still in scope.
    whenModalShown([&](QWidget* box) {
      QPushButton* b = buttonNamed(box, text);
      found = b != nullptr;
      if (b)
        b->click();
      else
        box->close();
    });
    EXPECT_EQ(screen.msgBox(QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento"),
                            c.style, QStringLiteral("Error")),
              c.answer)
        << c.click;
    EXPECT_TRUE(found) << c.click;
  }
}

TEST(QtDialogs, EscapeOnABoxWithCancelAnswersCancel) {
  QtDialogs screen;
  // No key is sent: reject() ends the box directly, and the answer must still be vbCancel.
  whenModalShown([](QWidget* box) { static_cast<QMessageBox*>(box)->reject(); });
  EXPECT_EQ(screen.msgBox(QStringLiteral("¿Continuar?"), vbYesNoCancel, QString()), vbCancel);
}

TEST(QtDialogs, InputBoxGivesTheTextOrEmptyWhenCancelled) {
  QtDialogs screen;
  QString answer;
  whenModalShown([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // The default text passed to inputBox must already be in the field; it is then replaced by
    // "25" to show that the edited text is what comes back.
    EXPECT_EQ(dialog->textValue(), QStringLiteral("1"));
    EXPECT_NE(buttonNamed(dialog, QStringLiteral("Aceptar")), nullptr);
    dialog->setTextValue(QStringLiteral("25"));
    dialog->accept();
  });
  EXPECT_TRUE(screen.inputBox(QStringLiteral("Cantidad"), QStringLiteral("Entrada"),
                              QStringLiteral("1"), &answer));
  EXPECT_EQ(answer, QStringLiteral("25"));

  whenModalShown([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(screen.inputBox(QStringLiteral("Cantidad"), QString(), QString(), &answer));
}

TEST(QtDialogs, PromptIsPlainTextWithLineBreaks) {
  std::unique_ptr<QMessageBox> box(QtDialogs::createMessageBox(
      QStringLiteral("<b>Error</b> en SELECT * FROM T WHERE A<1\r\nLínea 2"), vbOKOnly, {}));
  // With Qt's automatic format the <b> could be taken as markup; as plain text both the tag and
  // the "<" of A<1 are shown literally. The \r\n must arrive as a single \n.
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), QStringLiteral("<b>Error</b> en SELECT * FROM T WHERE A<1\nLínea 2"));
}

TEST(QtDialogs, EmptyTitleShowsTheApplicationTitle) {
  setApplicationTitle(QStringLiteral("Movimientos de Stock"));
  std::unique_ptr<QMessageBox> box(QtDialogs::createMessageBox(QStringLiteral("x"), vbOKOnly, {}));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Movimientos de Stock"));
  // Cleared again so that later tests with an empty title do not pick it up.
  setApplicationTitle(QString());
}

namespace {

// Both widgets must be top-level, since their geometries are compared in screen coordinates. One
// pixel of slack absorbs the integer rounding of QRect::center(): x 300 with width 700 spans 300
// to 999 and gives 649, not 649.5.
bool CentredOver(const QWidget* box, const QWidget* owner) {
  const QPoint d = box->geometry().center() - owner->frameGeometry().center();
  return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
}

bool PlainDialogFlags(const QWidget* box) {
  const Qt::WindowFlags f = box->windowFlags();
  return !(f & Qt::WindowMinimizeButtonHint) && !(f & Qt::WindowMaximizeButtonHint) &&
         (f & Qt::WindowCloseButtonHint) && (f & Qt::WindowTitleHint);
}

}  // namespace

TEST(QtDialogs, MessageBoxCentredOverItsOwnerWithTheOwnersTitle) {
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Movimientos de Stock - Ingreso"));
  owner.setGeometry(300, 200, 700, 500);
  owner.show();
  // Declared after owner and so destroyed before it; if the box is a child of owner, the opposite
  // order would delete it twice.
  std::unique_ptr<QMessageBox> box(
      QtDialogs::createMessageBox(QStringLiteral("Grabado."), vbInformation, QString(), &owner));
  EXPECT_EQ(box->windowTitle(), owner.windowTitle());
  // The box has not been shown yet, so its position must already be set when createMessageBox
  // returns.
  EXPECT_TRUE(CentredOver(box.get(), &owner));
  EXPECT_TRUE(PlainDialogFlags(box.get()));
  // A title given is kept.
  std::unique_ptr<QMessageBox> titled(QtDialogs::createMessageBox(
      QStringLiteral("Grabado."), vbInformation, QStringLiteral("Aviso al operador"), &owner));
  EXPECT_EQ(titled->windowTitle(), QStringLiteral("Aviso al operador"));
}

// A long one-line prompt: the box grows as it is shown and stays centred.
TEST(QtDialogs, ALongMessageStaysCentredOnceShown) {
  QWidget owner;
  owner.setGeometry(300, 200, 900, 600);
  owner.show();
  std::unique_ptr<QMessageBox> box(QtDialogs::createMessageBox(
      QStringLiteral("El Comprobante Fue Anulado Previamente en la Terminal PUESTO-DEPOSITO-03 "
                     "Por el Usuario de Red juan.perez (ADMIN) el 27/12/2026 10:41:12"),
      vbExclamation, QString(), &owner));
  // show() does not block as exec() does, so no timer is needed; processEvents then lets the
  // pending show, resize and move events run before the position is measured.
  box->show();
  QApplication::processEvents();
  EXPECT_TRUE(CentredOver(box.get(), &owner))
      << box->geometry().center().x() << " vs " << owner.frameGeometry().center().x();
}

TEST(QtDialogs, InputBoxCentredOverTheActiveWindow) {
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Consulta de Artículos"));
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  // inputBox is given no owner, so the active window is the only link between the dialog and this
  // widget.
  QApplication::setActiveWindow(&owner);
  bool centred = false, plain = false;
  QString title;
  whenModalShown([&](QWidget* modal) {
    // Position, flags and title are read while the dialog is still open and copied to locals, to
    // be checked after inputBox returns.
    centred = CentredOver(modal, &owner);
    plain = PlainDialogFlags(modal);
    title = modal->windowTitle();
    static_cast<QDialog*>(modal)->reject();
  });
  QString answer;
  EXPECT_FALSE(
      QtDialogs().inputBox(QStringLiteral("Nombre del borrador"), QString(), QString(), &answer));
  EXPECT_TRUE(centred);
  EXPECT_TRUE(plain);
  EXPECT_EQ(title, owner.windowTitle());
}
