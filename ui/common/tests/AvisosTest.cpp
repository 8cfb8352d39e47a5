/*
 * Tests the progress notice reached through gDisplay(), the yes/no message window and the wait
 * message painted on a label. The notice tests read the window's public controls after each call
 * and fetch the window again once it has been closed. The modal test answers its own dialog from a
 * timer. Some tests also save a picture in the ui_common output folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "platform/testing/TestSupport.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"
#include "ui/common/MensajesUsuario.h"
#include "ui/common/frmMsgBox.h"

namespace {

class DisplayTest : public ::testing::Test {
 protected:
  // The notice belongs to a global object, so without this release one test's texts and cancel
  // state could reach the next.
  void TearDown() override { LiberaDisplay(); }
};

TEST_F(DisplayTest, FramesRunOneToTwelveAndStartAgain) {
  gDisplay().CartelInicio(QStringLiteral("Cargando Articulos"), 1);
  Lbf_CtrlDisplay* v = gDisplay().Ventana();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Cargando Articulos"));
  EXPECT_TRUE(v->Timer1->isActive());
  EXPECT_EQ(v->Timer1->interval(), 100);
  EXPECT_EQ(v->FrameMostrado(), 1);  // on load
  // Fourteen ticks: the first shows frame 1 again, already there on load, then the count runs to
  // 12 and returns to 1 and 2. The ticks are called directly, so the test does not wait for the
  // 100 ms timer.
  const int esperados[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
  QImage anterior = v->Image1->pixmap().toImage();
  for (int esperado : esperados) {
    v->Timer1_Timer();
    EXPECT_EQ(v->FrameMostrado(), esperado);
    // Each frame is drawn, and none repeats the one before.
    const QImage cuadro = v->Image1->pixmap().toImage();
    EXPECT_FALSE(cuadro.isNull()) << esperado;
    // Frame 1 is left out of the comparison because the first tick redraws the picture the window
    // loaded with.
    if (esperado != 1) {
      EXPECT_NE(cuadro, anterior) << esperado;
    }
    anterior = cuadro;
  }
}

TEST_F(DisplayTest, LinesChangeOnlyWhenGivenAndNullEmptiesThem) {
  // Starts as true so that the later false proves the call writes it.
  bool cancelado = true;
  gDisplay().CartelMostrar(cancelado, QStringLiteral("uno"), QStringLiteral("dos"),
                           QStringLiteral("tres"));
  Lbf_CtrlDisplay* v = gDisplay().Ventana();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->isVisible());  // an update before CartelInicio only loads the window
  EXPECT_FALSE(cancelado);
  gDisplay().CartelMostrar(cancelado, std::nullopt, QStringLiteral("medio"));
  EXPECT_EQ(v->LblCtrol[0]->text(), QStringLiteral("uno"));
  EXPECT_EQ(v->LblCtrol[1]->text(), QStringLiteral("medio"));
  EXPECT_EQ(v->LblCtrol[2]->text(), QStringLiteral("tres"));
  // A null QVariant is a given value and empties its line, std::nullopt leaves its line alone, and
  // the number 42 is shown as text.
  gDisplay().CartelMostrar(cancelado, QVariant(), std::nullopt, 42);
  EXPECT_EQ(v->LblCtrol[0]->text(), QString());
  EXPECT_EQ(v->LblCtrol[1]->text(), QStringLiteral("medio"));
  EXPECT_EQ(v->LblCtrol[2]->text(), QStringLiteral("42"));
}

TEST_F(DisplayTest, CancelIsReportedUntilTheNoticeCloses) {
  // The second argument decides on the cancel button: 1 shows it here, 0 hides it further down.
  gDisplay().CartelInicio(QStringLiteral("Grabando"), 1);
  Lbf_CtrlDisplay* v = gDisplay().Ventana();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CmdDisplayCancelar->isVisible());
  EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
  bool cancelado = false;
  gDisplay().CartelMostrar(cancelado, QStringLiteral("Grabando Stock..."));
  EXPECT_FALSE(cancelado);
  v->CmdDisplayCancelar->click();
  EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
  for (int i = 0; i < 3; ++i) {
    // Reset on each turn, so that each true comes from that call: reading the cancellation does
    // not use it up.
    cancelado = false;
    gDisplay().CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
  }
  v->grab().save(testing_support::outputDir(QStringLiteral("ui_common")) +
                 QStringLiteral("/aviso.png"));
  // Closing drops the window, so `v` must not be used again until it is fetched after the next
  // CartelInicio.
  gDisplay().CartelCerrar();
  EXPECT_EQ(gDisplay().Ventana(), nullptr);

  gDisplay().CartelInicio(QStringLiteral("Otra vez"), 0);
  v = gDisplay().Ventana();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->CmdDisplayCancelar->isVisible());
  EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
  // `cancelado` is still true from the loop, so false here shows that the new notice has forgotten
  // the cancellation.
  gDisplay().CartelMostrar(cancelado);
  EXPECT_FALSE(cancelado);
  gDisplay().Siempre_Visible(true);
  EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt hides a window when its flags change, so this checks that it is shown again.
  EXPECT_TRUE(v->isVisible());
  gDisplay().Siempre_Visible(false);
  EXPECT_FALSE(v->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(frmMsgBox, IconPlaceOfEachMessageType) {
  // Pairs of message type and expected place. 17 is 16 + 1 and still gives place 4: the type is
  // matched whole, not by its bits.
  const int casos[][2] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {17, 4}};
  frmMsgBox ventana;
  for (const auto& c : casos) {
    ventana.MuestraIcono(c[0]);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(ventana.Image1[i]->isVisibleTo(&ventana), i == c[1]) << c[0] << " " << i;
  }
}

TEST(frmMsgBox, ShowsTheMessageModallyUntilAnswered) {
  bool visto = false;
  // The timer is set before the modal call and fires inside its event loop; the click on cmdSi is
  // what lets that call return.
  QTimer::singleShot(0, [&] {
    auto* ventana = qobject_cast<frmMsgBox*>(QApplication::activeModalWidget());
    ASSERT_NE(ventana, nullptr);
    visto = true;
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Aviso al Usuario"));
    EXPECT_EQ(ventana->lblTexto->text(), QStringLiteral("grabado"));
    EXPECT_TRUE(ventana->Image1[4]->isVisible());
    ventana->grab().save(testing_support::outputDir(QStringLiteral("ui_common")) +
                         QStringLiteral("/mensaje.png"));
    // The box is marked and then cleared because Mostrar follows changes only; it becomes true
    // when the mark is taken away.
    ventana->chkMostrar->setChecked(true);
    EXPECT_FALSE(ventana->Mostrar);
    ventana->chkMostrar->setChecked(false);
    EXPECT_TRUE(ventana->Mostrar);
    ventana->cmdSi->click();
    EXPECT_TRUE(ventana->Opcion);
  });
  MuestraMensajeTemporal(QStringLiteral("grabado"), 0, QStringLiteral("ATENCION"), 2);
  // Fails if the call returned without the timer's checks having run.
  EXPECT_TRUE(visto);
}

TEST(MuestraMensajeEspera, PaintsTheTextCentredAndHides) {
  QWidget ventana;
  ventana.resize(600, 100);
  QLabel picStatus(&ventana);
  picStatus.setGeometry(0, 0, 600, 40);
  picStatus.hide();
  ventana.show();
  const QString texto = QStringLiteral("ACTUALIZANDO DATOS REMOTO... ESPERE POR FAVOR...");
  MuestraMensajeEspera(&picStatus, texto, QString());
  EXPECT_TRUE(picStatus.isVisible());
  // With an empty third argument the text still ends in a space, and the centring below counts
  // that space.
  EXPECT_EQ(picStatus.property("TextoEspera").toString(), texto + QLatin1Char(' '));
  const QFontMetrics m(picStatus.font());
  const QPoint esquina = picStatus.property("PosicionEspera").toPoint();
  // One pixel of tolerance covers rounding: a text 401 wide would start at 99.5.
  EXPECT_NEAR(esquina.x(), (600 - m.horizontalAdvance(texto + QLatin1Char(' '))) / 2.0, 1);
  EXPECT_NEAR(esquina.y(), (40 - m.height()) / 2.0, 1);
  const QImage imagen = picStatus.pixmap().toImage();
  EXPECT_EQ(imagen.pixelColor(1, 1), QColor(Qt::white));
  bool hayAzul = false;
  for (int x = 0; x < imagen.width() && !hayAzul; ++x)
    for (int y = 0; y < imagen.height() && !hayAzul; ++y)
      hayAzul = imagen.pixelColor(x, y).blue() > imagen.pixelColor(x, y).red() + 40;
  EXPECT_TRUE(hayAzul);
  OcultaMensajeEspera(&picStatus);
  EXPECT_FALSE(picStatus.isVisible());
}

}  // namespace
