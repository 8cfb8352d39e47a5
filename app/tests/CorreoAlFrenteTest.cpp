// On a real X server with a window manager (Xvfb and openbox, started here): the mail form a
// saved voucher opens comes up in front of the voucher window, active and modal over it, not
// behind it where the user never sees it; a report the program opens goes to the desktop; the
// first real click on Cerrar after a message closes the voucher window.

#include "app/tests/VentanaServicios.h"

#include "mail/FrmEnviar.h"
#include "platform/forms/testing/CajasReales.h"
#include "platform/forms/testing/PantallaReal.h"
#include "platform/forms/testing/ServidorX.h"
#include "platform/grid/KeyCodes.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/UtilArchivos.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

using namespace ventana_servicios;
using namespace forms::testing;

// A click of the mouse on a command bar item through the X server, as a hand gives it.
void ClickEnBarra(UtilKor& barra, const QString& tag) {
  const int i = barra.FindItem(tag);
  ASSERT_GE(i, 0);
  ASSERT_TRUE(ClickReal(
      barra.mapToGlobal((barra.Ranura(i).Item.center() / UtilKor::TwipsPorPixel()).toPoint())));
}

class CorreoAlFrente : public VentanaServicios {
 protected:
  // The window shown and active on the display.
  static bool AlFrente(QWidget& v) {
    v.show();
    v.raise();
    v.activateWindow();
    return EsperaQue([&] { return QApplication::activeWindow() == &v; });
  }
  // An issue of seven of article 101 typed and saved with F2: saved, no test print, no
  // positions.
  void GrabaVale(FrmZxAlmacen& v) {
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
    CajasReales cajas({dialogs::vbYes, dialogs::vbNo, dialogs::vbNo});
    d_->Press(grid::vbKeyF2);
    EXPECT_EQ(cajas.vistas.size(), 3) << cajas.vistas.join('\n').toStdString();
  }
  void TearDown() override {
    mail::LiberaFrmEnviar();
    VentanaServicios::TearDown();
  }
};

// The inner run, in a process of its own on the real display the outer test set up.
TEST_F(CorreoAlFrente, TheMailFormOfASavedVoucherIsTheActiveWindowInFront) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  ejecuta(QStringLiteral(
      "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, "
      "mensaje) VALUES ('VS', 0, 0, 'yo', 'compras@cliente.test', 'Vale de salida', 'Le "
      "enviamos el vale')"));
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  GrabaVale(v);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'VS'")).toInt(), 1);

  mail::FrmEnviar& f = mail::gFrmEnviar();
  ASSERT_TRUE(f.isVisible());
  const quint64 id = f.winId();
  // What the window manager says, not only what Qt believes.
  EXPECT_TRUE(EsperaQue([&] {
    const QList<quint64> activa = VentanasRaiz("_NET_ACTIVE_WINDOW");
    return QApplication::activeWindow() == &f && activa.value(0) == id;
  })) << "active: "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                       : QStringLiteral("none"))
             .toStdString();
  const QList<quint64> pila = VentanasRaiz("_NET_CLIENT_LIST_STACKING");
  ASSERT_FALSE(pila.isEmpty());
  EXPECT_EQ(pila.last(), id) << "the mail form is not the topmost window";
  EXPECT_GT(pila.indexOf(id), pila.indexOf(v.winId()));
  EXPECT_TRUE(f.isModal() || f.windowModality() != Qt::NonModal);
  EXPECT_EQ(f.parentWidget(), &v);
  // The voucher window takes no keys while the form is up.
  EXPECT_EQ(QApplication::activeModalWidget(), &f);
}

// The test print's preview after a save: the active window in front, over the voucher window.
TEST_F(CorreoAlFrente, TheTestPrintsPreviewIsTheActiveWindowInFront) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  motor_->muestraVista = nullptr;  // the engine's own modal preview
  FrmZxAlmacen& v = Ventana(QString());
  v.show();
  v.activateWindow();
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }));
  Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("7"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  bool vista = false, activa = false, arriba = false;
  QTimer mira;
  QObject::connect(&mira, &QTimer::timeout, &mira, [&] {
    auto* p = qobject_cast<printing::VistaPrevia*>(QApplication::activeModalWidget());
    if (!p || !p->isVisible()) return;
    vista = true;
    const quint64 id = p->winId();
    activa = QApplication::activeWindow() == p && VentanasRaiz("_NET_ACTIVE_WINDOW").value(0) == id;
    const QList<quint64> pila = VentanasRaiz("_NET_CLIENT_LIST_STACKING");
    arriba = !pila.isEmpty() && pila.last() == id;
    if (activa && arriba) {
      mira.stop();
      p->reject();
    }
  });
  QElapsedTimer limite;
  limite.start();
  QObject::connect(&mira, &QTimer::timeout, &mira, [&] {
    auto* p = qobject_cast<printing::VistaPrevia*>(QApplication::activeModalWidget());
    if (p && limite.elapsed() > 30000) mira.stop(), p->reject();
  });
  mira.start(100);
  {
    CajasReales cajas({dialogs::vbYes, dialogs::vbYes, dialogs::vbNo});
    d_->Press(grid::vbKeyF2);
  }
  EXPECT_TRUE(vista) << "no preview was shown";
  EXPECT_TRUE(activa) << "the preview was not the active window";
  EXPECT_TRUE(arriba) << "the preview was not the topmost window";
}

// After the messages of a save, answered, the first real click of the mouse on Cerrar (through
// the X server, as the user's hand gives it) closes the window.
TEST_F(CorreoAlFrente, TheFirstClickOnCerrarAfterAMessageClosesTheWindow) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  GrabaVale(v);
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }));
  ASSERT_TRUE(v.UtilKor1->CerrarEnabled());
  ClickEnBarra(*v.UtilKor1, QStringLiteral("CERRAR"));
  EXPECT_TRUE(EsperaQue([&] { return !v.isVisible(); }))
      << "the first click on Cerrar left the window open";
}

// A header field that refused its code said so; the first real click on Cerrar then closes
// the window, whatever the field still holds.
TEST_F(CorreoAlFrente, TheFirstClickOnCerrarAfterAFieldsRefusalClosesTheWindow) {
  if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("VS")));  // still in the header
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(5)")));
  {
    CajasReales cajas({dialogs::vbOK});
    d_->Type(QStringLiteral("txtFields(5)"), QStringLiteral("999"));
    d_->Press(grid::vbKeyReturn);
    EXPECT_EQ(cajas.vistas.size(), 1) << cajas.vistas.join('\n').toStdString();
  }
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }));
  CajasReales cajas({dialogs::vbOK, dialogs::vbOK});
  EXPECT_TRUE(v.UtilKor1->CerrarEnabled());
  ClickEnBarra(*v.UtilKor1, QStringLiteral("CERRAR"));
  EXPECT_TRUE(EsperaQue([&] { return !v.isVisible(); }))
      << "the first click on Cerrar left the window open; messages: "
      << cajas.vistas.join('\n').toStdString();
}

// A report written with GenTmp and opened (as the line import's closing does) goes to the
// desktop's handler: xdg-open, here a script of the outer test that notes what it was given.
TEST(InformeEnPantalla, TheReportOpensWithTheDesktopsHandler) {
  const QString nota = qEnvironmentVariable("ORV_NOTA_ESCRITORIO");
  if (!EnPantallaReal() || nota.isEmpty())
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  QTemporaryDir temporal;  // the program's temporary folder
  ASSERT_TRUE(temporal.isValid());
  qputenv("TEMP", temporal.path().toUtf8());
  QString extension = QStringLiteral(".txt"), archivo;
  GenTmp(1, QStringLiteral("PROCESO FINALIZADO "), extension, archivo);
  GenTmp(3, QString(), extension, archivo);
  ASSERT_FALSE(archivo.isEmpty());
  QFile f(nota);
  EXPECT_TRUE(EsperaQue([&] { return f.exists(); })) << "the desktop's handler was not started";
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QUrl abierto(QString::fromUtf8(f.readAll()).trimmed());
  EXPECT_EQ(QFileInfo(abierto.isLocalFile() ? abierto.toLocalFile() : abierto.toString()),
            QFileInfo(archivo));
  qunsetenv("TEMP");
}

// Starts Xvfb and openbox, then the tests above in a process of their own on that display.
TEST(MailFormOnARealDisplay, OpensInFrontOfTheVoucherWindow) {
  // The desktop's handler of files: a script that notes what it is asked to open.
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString nota = bin.filePath(QStringLiteral("abierto.txt"));
  QFile script(bin.filePath(QStringLiteral("xdg-open")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                   .arg(nota)
                   .toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment entorno;
  entorno.insert(QStringLiteral("ORV_NOTA_ESCRITORIO"), nota);
  entorno.insert(QStringLiteral("PATH"),
                 bin.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
  CorreEnPantallaReal(QStringLiteral("CorreoAlFrente.*:InformeEnPantalla.*"),
                      {QStringLiteral("[  PASSED  ] 5 tests")}, entorno);
}

}  // namespace
