// On a real X server with a window manager (Xvfb and openbox on a display of this test's own):
// after every save of an issue whose mail asks for confirmation, the mail form is the active
// window in front of the voucher window and takes the keys typed, whatever box of the save came
// and went; Escape closes it as its "[ESC] Salir" button does.

#include "app/tests/VentanaServicios.h"

#include "mail/CorreoAutomatico.h"
#include "mail/FrmEnviar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/CajasReales.h"
#include "platform/forms/testing/PantallaReal.h"
#include "platform/forms/testing/ServidorX.h"
#include "platform/grid/KeyCodes.h"

#include <QPlainTextEdit>

namespace {

using namespace ventana_servicios;
using namespace forms::testing;

class FormularioCorreoEnPantalla : public VentanaServicios {
 protected:
  void TearDown() override {
    mail::LiberaFrmEnviar();
    VentanaServicios::TearDown();
  }
  // An issue of seven of article 101 typed and saved with F2: saved, no test print, no
  // positions; the boxes are real ones, answered by a click. With tarde, the boxes after the
  // confirmation belong to the voucher window, as when the window manager had not made the
  // mail form active yet when they came.
  void GrabaVale(FrmZxAlmacen& v, bool tarde = false) {
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
    CajasReales cajas({dialogs::vbYes, dialogs::vbNo, dialogs::vbNo},
                      tarde ? QList<QWidget*>{nullptr, &v, &v} : QList<QWidget*>{});
    numero_ = v.NumeroComprobante();
    d_->Press(grid::vbKeyF2);
    EXPECT_EQ(cajas.vistas.size(), 3) << cajas.vistas.join('\n').toStdString();
  }
  // The form in front of everything and active, as the window manager says; keys typed
  // through the X server reach it, never the voucher window; Escape closes it.
  void AlFrenteTomaTeclasYSeCierraConEsc(FrmZxAlmacen& v, const QString& marca) {
    ASSERT_TRUE(mail::FrmEnviarVisible());
    mail::FrmEnviar& f = mail::gFrmEnviar();
    EXPECT_EQ(f.parentWidget(), &v);
    EXPECT_NE(f.windowModality(), Qt::NonModal);
    const quint64 id = f.winId();
    EXPECT_TRUE(EsperaQue([&] {
      return QApplication::activeWindow() == &f &&
             VentanasRaiz("_NET_ACTIVE_WINDOW").value(0) == id;
    })) << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                         : QStringLiteral("none"))
               .toStdString();
    const QList<quint64> pila = VentanasRaiz("_NET_CLIENT_LIST_STACKING");
    EXPECT_EQ(pila.value(pila.size() - 1), id) << "the mail form is not the topmost window";

    const QString fecha = v.Campo(QStringLiteral("FECHA"));
    const QString antes = TextosFormulario(f);
    ASSERT_TRUE(EscribeReal(marca));
    // Every key in the form's box that has the focus (where the caret stood is the box's own).
    EXPECT_TRUE(
        EsperaQue([&] { return TextosFormulario(f).size() == antes.size() + marca.size(); }, 3000))
        << TextosFormulario(f).toStdString();
    EXPECT_EQ(v.Campo(QStringLiteral("FECHA")), fecha);

    ASSERT_TRUE(TeclasReales({QStringLiteral("Escape")}));
    EXPECT_TRUE(EsperaQue([] { return !mail::FrmEnviarVisible(); }, 3000))
        << "Escape left the mail form open";
    if (mail::FrmEnviarVisible()) mail::gFrmEnviar().cmdExit_Click();
    EXPECT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }))
        << "the voucher window did not come back";
  }
  void Activador(bool activo) {
    ejecuta(QStringLiteral("DELETE FROM V_MA_EMAIL"));
    ejecuta(QStringLiteral(
                "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, "
                "Asunto, mensaje) VALUES ('VS', %1, 0, 'yo', 'compras@cliente.test', 'Vale de "
                "salida', 'Le enviamos el vale')")
                .arg(activo ? 0 : 1));
  }
  FrmZxAlmacen& VentanaActiva() {
    FrmZxAlmacen& v = Ventana(QString());
    v.show();
    v.raise();
    v.activateWindow();
    EXPECT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }))
        << "the voucher window never became active";
    return v;
  }
  // What the form's boxes hold, joined.
  static QString TextosFormulario(mail::FrmEnviar& f) {
    QStringList t;
    for (forms::TextBox* b : f.TxtFields) t << b->Text();
    t << f.txtAttach->Text() << f.TxtComen->toPlainText() << f.TxtMensaje->toPlainText();
    return t.join(QLatin1Char('|'));
  }
};

// The form went behind the voucher window about once in six saves: every save here must find
// it in front, also when the boxes after the confirmation came before the form was active.
TEST_F(FormularioCorreoEnPantalla, EachSavedIssuesMailFormIsInFrontTakesTheKeysAndClosesWithEsc) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnItsOwnDisplay";
  Activador(true);
  FrmZxAlmacen& v = VentanaActiva();
  for (int vez = 1; vez <= 6; ++vez) {
    SCOPED_TRACE(vez);
    GrabaVale(v, vez % 2 == 0);
    AlFrenteTomaTeclasYSeCierraConEsc(v, QStringLiteral("qz%1").arg(vez));
  }
}

// Shown while no window of the program is active (the window manager had not yet given the
// activation back after a box), the form still belongs to the voucher window.
TEST_F(FormularioCorreoEnPantalla, AMailFormShownWhileNoWindowIsActiveBelongsToTheVoucherWindow) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnItsOwnDisplay";
  Activador(false);
  FrmZxAlmacen& v = VentanaActiva();
  GrabaVale(v);
  ASSERT_FALSE(mail::FrmEnviarVisible());
  Activador(true);
  QApplication::setActiveWindow(nullptr);
  QString cuenta;
  bool pantalla = false, forzar = false;
  mail::VerificaeMail(cuenta, QStringLiteral("VS"), numero_, pantalla, forzar);
  {
    // The print question of the save, on the voucher window.
    CajasReales cajas({dialogs::vbNo}, {&v});
    dialogs::MsgBox(QStringLiteral("Desea Imprimir un Testigo de Cargas??"),
                    dialogs::vbYesNo | dialogs::vbQuestion);
  }
  AlFrenteTomaTeclasYSeCierraConEsc(v, QStringLiteral("qzsin"));
}

// Starts the display, then the test above in a process of its own on it.
TEST(MailFormOnItsOwnDisplay, StaysInFrontAndClosesWithEsc) {
  CorreEnPantallaReal(QStringLiteral("FormularioCorreoEnPantalla.*"),
                      {QStringLiteral("[       OK ] FormularioCorreoEnPantalla.")});
}

}  // namespace
