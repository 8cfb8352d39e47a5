// The window's start-up per mode, the help answer, the key preview and the end.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/vb/AppPath.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/grid/BarraInfoStock.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using vwin::FrmZxAlmacen;

const QStringList kTodos{"AJN", "AJP", "IR", "RM", "SPNL", "SI", "VS", "FCC", "FPC"};

// The pixels of the control's place in its window's picture within tolerancia of the colour
// in each channel.
int Pixeles(QWidget* w, const QColor& color, int tolerancia = 0) {
  const QImage img = w->window()->grab(QRect(w->mapTo(w->window(), QPoint()), w->size())).toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      n += qAbs(c.red() - color.red()) <= tolerancia &&
           qAbs(c.green() - color.green()) <= tolerancia &&
           qAbs(c.blue() - color.blue()) <= tolerancia;
    }
  return n;
}

TEST_F(VentanaAlmacenPrueba, EachModeSetsItsTypesCaptionAndRights) {
  struct Caso {
    const char* modo;
    QStringList tipos;
    bool transferencia, permite;
    const char* caption;
    const char* modelo;
  };
  const Caso casos[] = {
      {"", kTodos, false, true, "Kardelia", ""},
      {"1", {"TR"}, true, true, "Kardelia", ""},
      {"SOLO_MOVIMIENTOS",
       {"IR", "RM", "SPNL", "SI", "VS", "FCC", "FPC"},
       false,
       false,
       "Kardelia",
       ""},
      {"solo_ajustes", {"AJN", "AJP"}, false, false, "Kardelia", ""},
      {"ANULA_PARTE", {"DVPE"}, false, true, "Devolucion de Parte de Consumo", ""},
      {"IR", {"IR"}, false, false, "Kardelia", ""},
      {"vs", {"VS"}, false, false, "Kardelia", ""},
      {"OTRO", kTodos, false, true, "Kardelia", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    FrmZxAlmacen& v = Abre(QLatin1String(c.modo));
    EXPECT_EQ(Tipos(v), c.tipos);
    EXPECT_EQ(v.Caption(), QLatin1String(c.caption));
    EXPECT_EQ(v.Estado().pEsTransferencia, c.transferencia);
    EXPECT_EQ(v.CmdCargar->isVisibleTo(&v), c.transferencia);
    EXPECT_EQ(v.CmbLista->isEnabled(), !c.transferencia);
    EXPECT_EQ(v.Estado().gPermiteModificar, c.permite);
    EXPECT_EQ(v.Estado().mTablaActiva, QStringLiteral("ZX_Almacen"));
    EXPECT_EQ(conexiones_, 1);
    conexiones_ = 0;
    if (*c.modo) {
      EXPECT_EQ(gParametroAdicional, QString::fromLatin1(c.modo).toUpper());
    }
  }
  Abre(QString());
  EXPECT_EQ(gParametroAdicional, QStringLiteral("0"));
}

TEST_F(VentanaAlmacenPrueba, TransfersMayBeReopenedByAnAdministratorOnly) {
  FrmZxAlmacen& v = Abre(QStringLiteral("1"));
  EXPECT_TRUE(v.Estado().gPermiteModificar);
  EXPECT_TRUE(v.PermiteReabrir());
  // A right taken away during the session holds at the next reopening.
  ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = 0 WHERE NOMBRE = 'ADMIN'"));
  EXPECT_FALSE(v.PermiteReabrir());
  gUsuarioLogeado = QStringLiteral("DEPOSITO");
  FrmZxAlmacen& w = Abre(QStringLiteral("1"));
  EXPECT_FALSE(w.Estado().gPermiteModificar);
  EXPECT_FALSE(w.PermiteReabrir());
}

TEST_F(VentanaAlmacenPrueba, TemplateModeKeepsTheDefaultListAndCloseDuringEntry) {
  FrmZxAlmacen& v = Abre(QStringLiteral("modelo_Semanal"));
  EXPECT_EQ(v.Estado().mModelo, QStringLiteral("SEMANAL"));
  EXPECT_EQ(Tipos(v), kTodos);
  v.DetalleOn(true);
  EXPECT_TRUE(v.Barra().CerrarEnabled());
}

TEST_F(VentanaAlmacenPrueba, RetailHidesTheReceivingReportFromOtherUsers) {
  fijaCfg(QStringLiteral("RETAIL"), QStringLiteral("SI"));
  EXPECT_TRUE(Tipos(Abre(QString())).contains(QStringLiteral("IR")));
  gUsuarioLogeado = QStringLiteral("DEPOSITO");
  EXPECT_FALSE(Tipos(Abre(QString())).contains(QStringLiteral("IR")));
}

TEST_F(VentanaAlmacenPrueba, HelpAnswerShowsTheModesAndTheStartGoesOn) {
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Estos son los parametros adicionales"));
  FrmZxAlmacen& v = Abre(QString(), QStringLiteral("  / ? "));
  EXPECT_EQ(Tipos(v), kTodos);
  const QString ayuda = FrmZxAlmacen::TextoAyuda();
  EXPECT_TRUE(
      ayuda.startsWith(QStringLiteral(" Estos son los parametros adicionales aceptados: \r\r")));
  EXPECT_TRUE(ayuda.endsWith(QStringLiteral(
      " ParametroAdicional = ANULA_PARTE  -- Solo permite Anular Partes de Consumo\r")));
  EXPECT_EQ(ayuda.count(QLatin1Char('\r')), 7);
}

// The program logs in before it builds the window: the load that follows neither asks for
// the login nor answers the help again, and goes on as after its own login.
TEST_F(VentanaAlmacenPrueba, ALoginBeforeTheWindowIsBuiltIsNotRepeatedByItsLoad) {
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Estos son los parametros adicionales"));
  inicio_.linea = QStringLiteral("/?");
  FrmZxAlmacen::AbreSesion(inicio_, false);
  EXPECT_EQ(conexiones_, 1);
  FrmZxAlmacen& v =
      Abre(QString(), QStringLiteral("/?"), [](FrmZxAlmacen& w) { w.SesionAbierta(); });
  EXPECT_EQ(conexiones_, 1);
  EXPECT_EQ(Tipos(v), kTodos);
  EXPECT_EQ(v.Campo(QStringLiteral("FECHA")),
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  // An internal call has its caller's session.
  inicio_.linea.clear();
  FrmZxAlmacen::AbreSesion(inicio_, true);
  EXPECT_EQ(conexiones_, 1);
}

TEST_F(VentanaAlmacenPrueba, StartProposesNumberDateAndDeposit) {
  FrmZxAlmacen& v = Abre(QString());
  EXPECT_EQ(v.FNTC(), QStringLiteral("AJN"));
  EXPECT_EQ(v.Campo(QStringLiteral("SUCURSAL")), QStringLiteral("0001"));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000001"));
  EXPECT_EQ(v.Campo(QStringLiteral("LETRA")), QStringLiteral("X"));
  EXPECT_EQ(v.Campo(QStringLiteral("FECHA")), QDate::currentDate().toString("dd/MM/yyyy"));
  EXPECT_EQ(v.Campo(QStringLiteral("IdDeposito")), QStringLiteral("1"));
  EXPECT_EQ(v.LblES->text(), QStringLiteral("[S]"));
  EXPECT_EQ(v.ChkStockDeposito->Value(), 1);
  EXPECT_FALSE(v.Barra().GrabarEnabled());
}

TEST_F(VentanaAlmacenPrueba, PendingEntryIsOfferedBackOrArchived) {
  {
    FrmZxAlmacen& v = Abre(QString());
    v.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("pendiente"));
    v.Grilla().SetTextMatrix(1, 0, QStringLiteral("101"));
    vwin::GrabaAutosave(v, true);
    ventana_.reset();
    vwin::LiberaAutosave();
  }
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Hay una carga pendiente sin grabar."));
  FrmZxAlmacen& v = Abre(QString());
  EXPECT_EQ(v.Campo(QStringLiteral("ControladoPor")), QStringLiteral("pendiente"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, 0), QStringLiteral("101"));
  ventana_.reset();
  vwin::LiberaAutosave();
  cajas_->expectMsgBox(dialogs::vbNo, QStringLiteral("¿Querés recuperarla?"));
  FrmZxAlmacen& w = Abre(QString());
  EXPECT_TRUE(w.Campo(QStringLiteral("ControladoPor")).isEmpty());
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
}

// A template filled at the start is not offered back as pending, nor does it replace the entry
// an earlier run left: that one is offered, and kept when declined.
TEST_F(VentanaAlmacenPrueba, TemplateStartOffersOnlyWhatAnEarlierRunLeft) {
  CreaModeloReposicion();
  const auto nuevoArranque = [&] {
    ventana_.reset();
    vwin::LiberaAutosave();
  };
  {
    FrmZxAlmacen& v = Abre(QStringLiteral("MODELO_REPOSICION"));  // no box expected
    EXPECT_EQ(v.Grilla().TextMatrix(1, 0).trimmed(), QStringLiteral("108"));
    EXPECT_FALSE(vwin::ExisteCargaPendiente());
  }
  nuevoArranque();
  {
    FrmZxAlmacen& v = Abre(QString());
    v.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("anterior"));
    v.Grilla().SetTextMatrix(1, 0, QStringLiteral("101"));
    vwin::GrabaAutosave(v, true);
  }
  nuevoArranque();
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Hay una carga pendiente sin grabar."));
  FrmZxAlmacen& v = Abre(QStringLiteral("MODELO_REPOSICION"));
  cajas_->verify();
  EXPECT_EQ(v.Campo(QStringLiteral("ControladoPor")), QStringLiteral("anterior"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, 0), QStringLiteral("101"));
}

// Every key goes to the command bar; none while a save runs (the scripted boxes fail the
// test on any box not expected).
TEST_F(VentanaAlmacenPrueba, KeyPreviewHandsKeysToTheBarUnlessBusy) {
  FrmZxAlmacen& v = Abre(QString());
  v.DetalleOn(true);
  forms::testing::FormDriver d(&v);
  d.Focus(QStringLiteral("txtFields(7)"));
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("no tiene artículos"));
  d.Press(113);
  d.Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("abandonar la carga"));
  d.Press(27);
  v.Estado().mGrabando = true;
  d.Press(27);
  d.Press(116);
  v.Estado().mGrabando = false;
  v.Barra().SetEnabled(false);
  d.Press(27);
}

TEST_F(VentanaAlmacenPrueba, CloseDuringEntryCancelsAndFromTheHeaderEndsTheProgram) {
  FrmZxAlmacen& v = Abre(QString());
  forms::testing::FormDriver d(&v);
  v.DetalleOn(true);
  d.Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("abandonar la carga"));
  EXPECT_FALSE(d.Close());
  EXPECT_TRUE(fin_.isEmpty());
  v.DetalleOn(false);
  // The entry in progress is archived at the end.
  v.Grilla().SetTextMatrix(1, 0, QStringLiteral("101"));
  vwin::GrabaAutosave(v, true);
  ASSERT_TRUE(vwin::ExisteCargaPendiente());
  EXPECT_TRUE(d.Close());
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(fin_, (QStringList{QStringLiteral("sesion"), QStringLiteral("programa")}));
}

// The form's style pass gives labels the theme's text and no background, and boxes the theme's
// field colour: the notice, the stock labels and the brand panel show their own over it.
TEST_F(VentanaAlmacenPrueba, TheNoticeStockLabelsAndBrandPanelShowTheirOwnColoursAfterTheStyle) {
  FrmZxAlmacen& v = Abre(QString());
  v.show();
  v.barraStock->show();  // the bar the grid fills, over the labels
  v.barraStock->raise();
  v.MuestraAviso(QStringLiteral("ACTUALIZANDO... ESPERE POR FAVOR..."));
  forms::DoEvents(forms::Yield::Now);
  ASSERT_FALSE(v.LblMensaje->isHidden());
  EXPECT_TRUE(v.LblMensaje->font().bold());
  const QColor verde(0, 255, 0);
  const struct {
    const char* nombre;
    forms::Label* etiqueta;
    QColor fondo, texto;
  } casos[] = {
      {"LblMensaje", v.LblMensaje, QColor(0xC0, 0xFF, 0xFF), QColor(255, 0, 0)},
      {"lblStockInfo(2)", v.lblStockInfo(2), Qt::black, verde},
      {"the bar's lblStockInfo(2)", v.barraStock->lblStockInfo(2), Qt::black, verde},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.etiqueta != v.LblMensaje) c.etiqueta->setText(QStringLiteral("Stock:  2000,00 1"));
    const int area = c.etiqueta->width() * c.etiqueta->height();
    EXPECT_GT(Pixeles(c.etiqueta, c.fondo), area / 2);  // its own background, filled
    EXPECT_GT(Pixeles(c.etiqueta, c.texto, 64), 10);    // and its text in its colour
  }
  // The brand panel is green, under its boxes and labels too; the boxes' text keeps the
  // style's colour.
  const QColor verdeMarca(0, 128, 0);
  v.FrmMarca->show();
  v.TxtMarca_Nombre->SetText(QStringLiteral("ACME"));
  const struct {
    QWidget* w;
    int tolerancia;  // the frame's edge is drawn a shade darker
  } partes[] = {{v.FrmMarca, 4}, {v.TxtMarca_Nombre, 0}, {v.LblDescArticulo, 0}};
  for (const auto& p : partes) {
    SCOPED_TRACE(p.w->objectName().toStdString());
    EXPECT_GT(Pixeles(p.w, verdeMarca, p.tolerancia), p.w->width() * p.w->height() / 2);
  }
  EXPECT_NE(v.TxtMarca_Nombre->palette().color(QPalette::Text), verdeMarca);
}

}  // namespace

namespace {

// The window's bar is loaded as a stored bar is: its icons come from the suite's image folder
// (PathSistema of KM000ZT.INI), an item without its picture keeping the built-in one.
TEST_F(VentanaAlmacenPrueba, TheBarTakesTheSuitesIconsFromItsImageFolder) {
  QTemporaryDir sistema;
  ASSERT_TRUE(QDir(sistema.path()).mkpath(QStringLiteral("img_menu")));
  QImage icono(16, 16, QImage::Format_ARGB32);
  icono.fill(Qt::red);
  ASSERT_TRUE(icono.save(sistema.path() + QStringLiteral("/img_menu/NUEVO.png")));
  QFile ini(QDir(vb::AppPath()).filePath(QStringLiteral("KM000ZT.INI")));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write(("\r\n[OrvoGestion]\r\nPathSistema=" + sistema.path() + "\r\n").toUtf8());
  ini.close();
  FrmZxAlmacen& v = Abre(QString());
  const UtilKor& barra = *v.UtilKor1;
  EXPECT_EQ(barra.ImageFolder(), sistema.path() + QStringLiteral("/img_menu/"));
  EXPECT_TRUE(barra.Item(barra.FindItem(QStringLiteral("NUEVO"))).IconLoaded);
  EXPECT_FALSE(barra.Item(barra.FindItem(QStringLiteral("GRABAR"))).IconLoaded);
  EXPECT_EQ(barra.IconPx(), 42);
  EXPECT_TRUE(barra.ItemVisible(QStringLiteral("PLANILLA")));
  EXPECT_FALSE(barra.ItemVisible(QStringLiteral("CLIENTE")));
}

}  // namespace
