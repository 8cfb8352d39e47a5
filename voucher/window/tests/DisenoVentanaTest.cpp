// The window's layout, banner pictures, menu items and the scanned documents: the fit and
// path rules as tables, the rest on a small form with the real controls on the demo db.

#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/frmMsgBox.h"
#include "voucher/window/DisenoEscaneo.h"
#include "voucher/window/DisenoMedidas.h"
#include "voucher/window/DisenoVentana.h"
#include "voucher/window/ImagenAjuste.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace vwin;

// Plain tests check the pure rules for fitting, paths, layout and scan keys from tables of inputs
// and results. The fixture tests then run DisenoVentana over FormularioDiseno, a form holding the
// controls it arranges. The fixture wires the two together: the form borrows the toolbar and grid
// of the test window v_, hands its controls over as pointers, and a FormDriver works the menus and
// buttons by object name. Escaneo adds a folder of files and replaces the program launcher with a
// recorder, so opened paths can be compared. Teardown runs in the reverse order because the
// controls are shared.
TEST(AjustaProporcionLogo, FitsIntoTheBoxKeepingProportions) {
  struct Caso {
    float w, h, wm, hm, fw, fh;
  } casos[] = {
      {1000, 500, 2000, 2000, 1000, 500},        // fits: its own size
      {3000, 1000, 2000, 2000, 2000, 666.67f},   // only the width exceeds
      {1000, 3000, 2000, 2000, 666.67f, 2000},   // only the height
      {4000, 3000, 2000, 2000, 2000, 1500},      // both, the width larger: the width first
      {3000, 4000, 2000, 2000, 1500, 2000},      // both, the height larger
      {4000, 3900, 2000, 1000, 1025.64f, 1000},  // the first step leaves the height over
      {2000, 2000, 2000, 2000, 2000, 2000},      // equal is no excess
      {500, 500, 0, 2175, 0, 0},                 // a box without room draws nothing
  };
  for (const Caso& c : casos) {
    // Both results start at -1, so the row with a box of zero width shows that 0 is written to
    // them and not merely left there.
    float fw = -1, fh = -1;
    AjustaProporcionLogo(c.w, c.h, c.wm, c.hm, fw, fh);
    // The half unit of tolerance absorbs the rounded table values: 4000 x 3900 becomes 2000 x 1950
    // in the first step, then 1000 high and 4000 / 3900 * 1000 = 1025.64 wide.
    EXPECT_NEAR(fw, c.fw, 0.5) << c.w << "x" << c.h << " in " << c.wm << "x" << c.hm;
    EXPECT_NEAR(fh, c.fh, 0.5) << c.w << "x" << c.h << " in " << c.wm << "x" << c.hm;
  }
  // ReduceProporcional changes both sides in place: it takes the third argument off the first and
  // scales the second by the same ratio. With a first side of 0 there is nothing to divide by, so
  // the other side becomes 0 and the subtraction still gives -10.
  float lado = 0, otro = 300;
  ReduceProporcional(lado, otro, 10);  // no side: no ratio
  EXPECT_FLOAT_EQ(lado, -10);
  EXPECT_FLOAT_EQ(otro, 0);
}

TEST(CompletaRutaAplicacion, FoldersAndFilesUnderTheProgramFolder) {
  // Relative paths are resolved against this variable, so it has to stay set until RutaMiniatura
  // has been checked too.
  qputenv("ORVOLAN_DIR", "/opt/orvolan");
  // A last part without an extension counts as a folder and gets a closing slash, while one like
  // logo.jpg is left as a file. Backslashes become slashes, and only paths with no root, drive or
  // server in front get the program folder. The two-letter text gives an empty result.
  const struct {
    const char* ruta;
    const char* esperada;
  } casos[] = {
      {"ab", ""},
      {"Imagenes\\ImagenesWeb\\", "/opt/orvolan/Imagenes/ImagenesWeb/"},
      {"Imagenes/ImagenesWeb", "/opt/orvolan/Imagenes/ImagenesWeb/"},
      {".\\fotos", "/opt/orvolan/./fotos/"},  // a dot first is still a folder
      {"/srv/fotos", "/srv/fotos/"},
      {"\\\\servidor\\fotos", "//servidor/fotos/"},
      {"C:\\fotos", "C:/fotos/"},
      {"fotos\\logo.jpg", "/opt/orvolan/fotos/logo.jpg"},
      {"/srv/logo.jpg", "/srv/logo.jpg"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CompletaRutaAplicacion(QString::fromLatin1(c.ruta)), QString::fromLatin1(c.esperada))
        << c.ruta;
  // The article code is trimmed before it becomes the file name, so the blanks around 101 do not
  // reach the path.
  EXPECT_EQ(RutaMiniatura(QStringLiteral("Imagenes\\ImagenesWeb\\"), QStringLiteral(" 101 ")),
            QStringLiteral("/opt/orvolan/Imagenes/ImagenesWeb/thumbs3/101.bmp"));
  qunsetenv("ORVOLAN_DIR");
}

TEST(CalculaDisposicion, TheGridTakesWhatTheBarsLeave) {
  // Measures are in twips. The bars add up to 255 + 855 + 1335 + 1935 = 4380 and a further 1000 is
  // kept free, so a window 10000 high leaves 10000 - 5380 = 4620 for the grid.
  MedidasVentana m;
  m.altoBarraEstado = 255, m.altoBarra = 855, m.altoEncabezado = 1335, m.altoPie = 1935;
  m.topGrilla = 2400;
  // The first row is below the minimum both ways and is raised to 8055 x 10125. The second has
  // exactly the minimum height and must keep it.
  const struct {
    long alto, ancho, altoVentana, anchoVentana, altoGrilla;
  } casos[] = {
      {6000, 9000, 8055, 10125, 2675},  // both minimums
      {8055, 13830, 8055, 13830, 2675},
      {10000, 15000, 10000, 15000, 4620},
  };
  for (const auto& c : casos) {
    m.alto = c.alto, m.ancho = c.ancho;
    const DisposicionVentana d = CalculaDisposicion(m);
    EXPECT_EQ(d.alto, c.altoVentana) << c.alto;
    EXPECT_EQ(d.ancho, c.anchoVentana) << c.ancho;
    EXPECT_EQ(d.altoGrilla, c.altoGrilla) << c.alto;
    EXPECT_EQ(d.anchoGrilla, c.anchoVentana - 100);
    // The footer hangs from the grid's top and height, 20 twips below its end, and not from the
    // bottom of the window.
    EXPECT_EQ(d.topPie, 2400 + c.altoGrilla + 20);
  }
  // The height is still 10000 from the last row of the table, so the subtraction would give 10000
  // - 23445 = -13445.
  m.altoPie = 20000;  // bars larger than the window: no grid rather than a negative one
  EXPECT_EQ(CalculaDisposicion(m).altoGrilla, 0);
}

TEST(DescomponeClaveEscaneo, TheNumberIsTheLastThirteenCharacters) {
  // What precedes the number is cut or padded with blanks to four characters: RM gains two and
  // TRANSF loses its last two. An answer shorter than thirteen characters is all number, with a
  // blank type. Upper and lower case are kept.
  const struct {
    const char *respuesta, *tipo, *numero;
  } casos[] = {
      {"RM000100000012A", "RM  ", "000100000012A"},
      {"ajp 000100000012a", "ajp ", "000100000012a"},
      {"000100000012A", "    ", "000100000012A"},
      {"12A", "    ", "12A"},
      {"TRANSF000100000012A", "TRAN", "000100000012A"},
  };
  for (const auto& c : casos) {
    const ClaveEscaneo k = DescomponeClaveEscaneo(QString::fromLatin1(c.respuesta));
    EXPECT_EQ(k.tipo, QString::fromLatin1(c.tipo)) << c.respuesta;
    EXPECT_EQ(k.numero, QString::fromLatin1(c.numero)) << c.respuesta;
  }
}

// Fifteen twips make a pixel, and the division drops the remainder: 2675 twips give 178 pixels.
// Expected values must therefore be added up in twips and converted once, or the lost fractions
// would shift them.
int Px(long twips) { return int(twips / 15); }

// The window's layout controls at their designed sizes, with its three menu items.
class FormularioDiseno : public forms::Form {
 public:
  explicit FormularioDiseno(vwin::testing::VentanaPrueba& v)
      : LblEmpresa(QStringLiteral("LblEmpresa")) {
    setObjectName(QStringLiteral("FrmZxAlmacen"));
    UtilKor& barra = v.Barra();
    // The toolbar belongs to the test window and is only lent to this form. As a Qt child it would
    // be deleted with the form, so it must be detached before the form goes.
    barra.setParent(this);
    barra.setGeometry(0, 0, 670, Px(855));
    FrmEnc0 = new forms::Frame(QString(), this, QStringLiteral("FrmEnc"));
    FrmEnc0->setGeometry(0, Px(840), 665, Px(1335));
    MSFlexGrid2 = new grid::FlexGridView(this, &v.Grilla());
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setGeometry(0, Px(2400), 600, 100);
    FrmPie = new forms::Frame(QString(), this, QStringLiteral("FrmPie"));
    FrmPie->setGeometry(0, 300, 665, Px(1935));
    LblMensaje = new forms::Label(QString(), FrmPie, QStringLiteral("LblMensaje"));
    LblMensaje->hide();
    sbStatusBar = new forms::StatusBar(this, QStringLiteral("sbStatusBar"));
    sbStatusBar->setGeometry(0, 500, 665, Px(255));
    for (int i = 0; i < 3; ++i) {
      auto* l = LblEmpresa.Load(i, new forms::Label(QString(), this));
      // The second and third labels start ten pixels to the right of the first, so a test can tell
      // that the layout lines them up.
      l->setGeometry(i == 0 ? 680 : 690, 10 + 40 * i, 100, 30);
    }
    imglogo = new forms::PictureBox(this, QStringLiteral("imglogo"));
    PicLogo = new forms::PictureBox(this, QStringLiteral("PicLogo"));
    imglogo->setGeometry(0, 0, 100, Px(2175));
    PicLogo->setGeometry(0, 0, 100, Px(2175));
    imglogo->hide();
    PicLogo->hide();
    CmdverScan =
        new forms::CommandButton(QStringLiteral("Ver Scan"), this, QStringLiteral("CmdverScan"));
    CmdverScan->setGeometry(0, 520, 80, 20);
    QMenu* menu = AddMenu(QStringLiteral("&Operaciones"));
    MnuGrabar = AddMenuItem(menu, QStringLiteral("MnuGrabar"), QStringLiteral("Grabar"));
    MnuGrabarColumnas = AddMenuItem(menu, QStringLiteral("MnuGrabarColumnas"),
                                    QStringLiteral("Grabar configuracion ancho columnas"));
    MnuPedirVtoPerecederos =
        AddMenuItem(menu, QStringLiteral("MnuPedirVtoPerecederos"),
                    QStringLiteral("Pedir &vencimiento productos perecederos"));
    resize(1000, 600);
  }
  // The values are matched by position, so their order has to follow the fields of
  // ControlesDiseno. They point into this form, which must outlive whatever receives them.
  ControlesDiseno Controles() {
    return {this,
            MSFlexGrid2,
            FrmPie,
            FrmEnc0,
            &LblEmpresa,
            imglogo,
            PicLogo,
            LblMensaje,
            sbStatusBar,
            CmdverScan,
            MnuGrabar,
            MnuGrabarColumnas,
            MnuPedirVtoPerecederos};
  }

  forms::ControlArray<forms::Label> LblEmpresa;
  grid::FlexGridView* MSFlexGrid2;
  forms::Frame *FrmEnc0, *FrmPie;
  forms::Label* LblMensaje;
  forms::StatusBar* sbStatusBar;
  forms::PictureBox *imglogo, *PicLogo;
  forms::CommandButton* CmdverScan;
  QAction *MnuGrabar, *MnuGrabarColumnas, *MnuPedirVtoPerecederos;
};

class Diseno : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    // The user's name becomes part of the key under which the column widths are stored, which the
    // menu test reads back as CFG_GridArt_STK_ANA.
    gUsuarioLogeado = QStringLiteral("ANA");
    v_.Estado().mRutaImagenes = QStringLiteral("Imagenes\\ImagenesWeb\\");
    f_ = std::make_unique<FormularioDiseno>(v_);
    d_ = std::make_unique<DisenoVentana>(v_, f_->Controles());
    driver_ = std::make_unique<forms::testing::FormDriver>(f_.get());
  }
  // The order matters: the driver and DisenoVentana point into the form and go first, then the
  // toolbar is detached so that the form's destructor does not delete it. The launcher is cleared
  // because Escaneo's version captures the fixture.
  void TearDown() override {
    driver_.reset();
    d_.reset();
    v_.Barra().setParent(nullptr);
    f_.reset();
    gEntornoComun().ejecutaArchivo = nullptr;
    gUsuarioLogeado.clear();
    BaseDatosPrueba::TearDown();
  }
  // A picture of one colour in the picture folder (relative to the program's).
  QString ponImagen(const QString& relativa, int w, int h) {
    const QString ruta = dir_.filePath(QStringLiteral("Imagenes/ImagenesWeb/") + relativa);
    QDir().mkpath(QFileInfo(ruta).path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_TRUE(img.save(ruta));
    return ruta;
  }
  // The drawn part of the picture box: the rectangle of its opaque pixels.
  static QRect Dibujado(const forms::PictureBox& p) {
    const QImage img = p.Picture();
    // The rectangle starts null and grows by one pixel at a time, so a picture with nothing drawn
    // yields an empty one. The alpha limit leaves out faint edge pixels that scaling may produce.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) > 128) r |= QRect(x, y, 1, 1);
    return r;
  }

  vwin::testing::VentanaPrueba v_;
  std::unique_ptr<FormularioDiseno> f_;
  std::unique_ptr<DisenoVentana> d_;
  std::unique_ptr<forms::testing::FormDriver> driver_;
};

TEST_F(Diseno, ASmallWindowSnapsBackAndTheGridFooterAndBannerFollow) {
  f_->resize(500, 300);
  // Queued events are run before measuring, so the sizes read are those left once the resize has
  // been answered.
  QApplication::processEvents();
  EXPECT_EQ(f_->height(), Px(kAltoMinimoVentana));
  EXPECT_EQ(f_->width(), Px(kAnchoMinimoVentana));
  // 8055 less the bars (255 + 855 + 1335 + 1935) and 1000
  EXPECT_EQ(f_->MSFlexGrid2->height(), Px(2675));
  EXPECT_EQ(f_->MSFlexGrid2->width(), Px(kAnchoMinimoVentana - 100));
  EXPECT_EQ(f_->FrmPie->y(), Px(2400 + 2675 + 20));
  // All three labels must end at 680, although two were placed at 690.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f_->LblEmpresa(i)->x(), 680);
    EXPECT_EQ(f_->LblEmpresa(i)->width(), f_->width() - 680);
  }
  f_->resize(1200, 700);
  QApplication::processEvents();
  // 700 pixels are 10500 twips; less 5380 for the bars and the free space, 5120 remain, or 341
  // pixels.
  EXPECT_EQ(f_->MSFlexGrid2->height(), Px(700 * 15 - 5380));
  EXPECT_EQ(f_->LblEmpresa(2)->width(), 1200 - 680);
}

TEST_F(Diseno, AnArticlePictureIsShrunkIntoTheBannerAndAMissingOneHidesIt) {
  ponImagen(QStringLiteral("thumbs3/101.bmp"), 600, 400);
  d_->MostrarImagen(QStringLiteral(" 101 "));
  // isHidden looks at the control's own flag only, while isVisible also needs its parents to be
  // shown. The check is an ASSERT because the measurements below mean nothing without a picture.
  ASSERT_FALSE(f_->PicLogo->isHidden());
  EXPECT_FALSE(f_->imglogo->isHidden());
  // The boxes at the company name, 200 twips narrower than it.
  EXPECT_EQ(f_->PicLogo->pos(), f_->LblEmpresa(0)->pos());
  EXPECT_EQ(f_->PicLogo->width(), f_->LblEmpresa(0)->width() - Px(200));
  // 600 x 400 into the box: the height binds, the picture is centred.
  const QRect r = Dibujado(*f_->PicLogo);
  // The expected width follows from the box height and the 3:2 picture: a box 145 pixels high
  // gives 217. The margins below allow for this integer division and for the scaling.
  const int alto = f_->PicLogo->height(), ancho = alto * 600 / 400;
  EXPECT_NEAR(r.height(), alto, 1);
  EXPECT_NEAR(r.width(), ancho, 2);
  EXPECT_NEAR(r.left(), (f_->PicLogo->width() - ancho) / 2, 2);
  // An empty code leaves what the box shows.
  d_->MostrarImagen(QStringLiteral("  "));
  EXPECT_FALSE(f_->PicLogo->isHidden());
  // imglogo holds no picture at this point, so the drawing that stays on show has to be looked for
  // in PicLogo.
  EXPECT_TRUE(f_->imglogo->Picture().isNull());
  EXPECT_FALSE(Dibujado(*f_->PicLogo).isEmpty());
  // An article without a thumbnail hides both, the logo too.
  d_->MostrarImagen(QStringLiteral("102"));
  EXPECT_TRUE(f_->PicLogo->isHidden());
  EXPECT_TRUE(f_->imglogo->isHidden());
}

TEST_F(Diseno, TheCompanyLogoIsDrawnAtItsSizeWhenItFits) {
  d_->MuestraLogo();
  EXPECT_TRUE(f_->PicLogo->isHidden());  // no logo.jpg yet
  ponImagen(QStringLiteral("logo.jpg"), 40, 20);
  // The first call found no file and hid the box. The second must look at the disk again and bring
  // it back.
  d_->MuestraLogo();
  ASSERT_FALSE(f_->PicLogo->isHidden());
  const QRect r = Dibujado(*f_->PicLogo);
  EXPECT_NEAR(r.width(), 40, 1);
  EXPECT_NEAR(r.height(), 20, 1);
  EXPECT_NEAR(r.center().x(), f_->PicLogo->width() / 2, 2);
  EXPECT_NEAR(r.center().y(), f_->PicLogo->height() / 2, 2);
}

TEST_F(Diseno, TheNoticeLabelShowsWhileItHasACaption) {
  d_->MuestraAviso(QStringLiteral("LEIDOS: 1"));
  d_->MuestraAviso(QStringLiteral("PROCESANDO ESPERE...!"));
  EXPECT_TRUE(f_->LblMensaje->isVisible());
  // The caption is compared straight after the call, but the label's text only after the yield
  // below. Two notices in a row leave just the second.
  EXPECT_EQ(f_->LblMensaje->Caption(), QStringLiteral("PROCESANDO ESPERE...!"));
  forms::DoEvents(forms::Yield::Now);  // what the window shows at the yield: the last text
  EXPECT_EQ(f_->LblMensaje->text(), QStringLiteral("PROCESANDO ESPERE...!"));
  d_->MuestraAviso(QString());
  EXPECT_FALSE(f_->LblMensaje->isVisible());
}

TEST_F(Diseno, MenuItemsSaveKeepTheWidthsAndToggleTheExpirySwitch) {
  QStringList clics;
  QObject::connect(&v_.Barra(), &UtilKor::click, [&](QString& tag) { clics << tag; });
  // The menu item's effect is observed as the toolbar's click signal with the tag GRABAR, so the
  // button is first put in a state in which it can be used.
  v_.Barra().SetGrabarVisible(true);
  v_.Barra().SetGrabarEnabled(true);
  driver_->Menu(QStringLiteral("MnuGrabar"));
  EXPECT_EQ(clics, QStringList{QStringLiteral("GRABAR")});

  v_.Grilla().SetColWidth(0, 1500);
  QString mensaje;
  // The message box is modal and holds up the menu call below, so the timer that reads and closes
  // it has to be set beforehand.
  QTimer::singleShot(10, [&] {
    auto* m = qobject_cast<frmMsgBox*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    mensaje = m->lblTexto->text();
    m->close();
  });
  driver_->Menu(QStringLiteral("MnuGrabarColumnas"));
  EXPECT_EQ(mensaje, QStringLiteral("grabado"));
  // Widths are stored in column order with a bar after each, so the 1500 given to column 0 has to
  // come first. The other columns are not compared.
  EXPECT_TRUE(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = "
                                   "'CFG_GridArt_STK_ANA'"))
                  .toString()
                  .startsWith(QStringLiteral("1500|")));

  QList<bool> avisos;
  QObject::connect(d_.get(), &DisenoVentana::VtoPerecederosCambio, [&](bool p) { avisos << p; });
  const QString clave = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") +
                        ClaveVtoPerecedero() + QLatin1Char('\'');
  EXPECT_EQ(ClaveVtoPerecedero().size(), 50);
  // Each use of the item must change three things together: the stored SI or NO, the value
  // PideVtoPerecederos returns, and the signal, which arrives once per change.
  driver_->Menu(QStringLiteral("MnuPedirVtoPerecederos"));
  EXPECT_EQ(valor(clave).toString(), QStringLiteral("SI"));
  EXPECT_TRUE(d_->PideVtoPerecederos());
  driver_->Menu(QStringLiteral("MnuPedirVtoPerecederos"));
  EXPECT_EQ(valor(clave).toString(), QStringLiteral("NO"));
  EXPECT_FALSE(d_->PideVtoPerecederos());
  EXPECT_EQ(avisos, (QList<bool>{true, false}));

  // The switch the user left on is on again at the next start.
  d_->MnuPedirVtoPerecederos_Click();
  // Unchecking the item from code does not count as the user choosing it, so the stored SI
  // remains. Reading the setting must then override the item's state.
  f_->MnuPedirVtoPerecederos->setChecked(false);
  d_->LeePedirVtoPerecederos();
  EXPECT_TRUE(f_->MnuPedirVtoPerecederos->isChecked());
  EXPECT_EQ(avisos.last(), true);
}

class Escaneo : public Diseno {
 protected:
  void SetUp() override {
    Diseno::SetUp();
    carpeta_ = dir_.filePath(QStringLiteral("Escaneos"));
    QDir().mkpath(carpeta_);
    // Nothing is launched: the path is noted and success reported, so abiertos_ lists the opened
    // files in order.
    gEntornoComun().ejecutaArchivo = [this](const QString& ruta, bool) {
      abiertos_ << ruta;
      return true;
    };
  }
  QString archivo(const QString& nombre, const QByteArray& contenido, bool ejecutable = false) {
    const QString ruta = QDir(carpeta_).filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    // The execute permission is added after closing, to the permissions the file already has, so
    // that it can still be read.
    if (ejecutable) f.setPermissions(f.permissions() | QFile::ExeOwner);
    return ruta;
  }
  void fila(const QString& cpte, const QString& ruta) {
    ejecuta(QStringLiteral("INSERT INTO CTROL_ESCANEO (CPTE, RutaArchivo) VALUES ('%1', '%2')")
                .arg(cpte, ruta));
  }
  QString carpeta_;
  QStringList abiertos_;
};

TEST_F(Escaneo, OnlyDocumentsInsideTheScansFolderAreOpened) {
  const QString pdf = archivo(QStringLiteral("rm12.pdf"), "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n");
  archivo(QStringLiteral("falso.pdf"), "#!/bin/sh\nrm -rf ~\n", true);
  archivo(QStringLiteral("programa.sh"), "#!/bin/sh\necho hola\n", true);
  const QString fuera = dir_.filePath(QStringLiteral("fuera.pdf"));
  // The outside file is a copy of the valid document, so its location is the only reason left to
  // refuse it, both by the path with dots and through the link.
  QFile::copy(pdf, fuera);
  QFile::link(fuera, QDir(carpeta_).filePath(QStringLiteral("enlace.pdf")));
  const QString cpte = QStringLiteral("RM  000100000012A");
  fila(cpte, QStringLiteral("rm12.pdf"));       // relative to the folder
  fila(cpte, QStringLiteral("falso.pdf"));      // a script named as a document
  fila(cpte, QStringLiteral("programa.sh"));    // a program
  fila(cpte, QStringLiteral("..\\fuera.pdf"));  // outside, with Windows separators
  fila(cpte, QStringLiteral("enlace.pdf"));     // a link that leads outside
  fila(cpte, QStringLiteral("no_esta.pdf"));
  // The answer has no blanks between type and number, yet the rows hold RM padded to four
  // characters. They are found only if the answer is split and padded first.
  driver_->Boxes().expectInputBox(QStringLiteral("RM000100000012A"),
                                  QStringLiteral("Tipo y Número"));
  // The messages follow the order of the rows and quote each path as stored. A refused row does
  // not stop the ones after it: six rows give one opened file and five messages.
  driver_->Boxes().expectMsgBox(1, QStringLiteral("\"falso.pdf\": no es un documento"));
  driver_->Boxes().expectMsgBox(1, QStringLiteral("\"programa.sh\": no es un documento"));
  driver_->Boxes().expectMsgBox(1, QStringLiteral("\"..\\fuera.pdf\": no está en la carpeta"));
  driver_->Boxes().expectMsgBox(1, QStringLiteral("\"enlace.pdf\": no está en la carpeta"));
  driver_->Boxes().expectMsgBox(1, QStringLiteral("\"no_esta.pdf\": no existe"));
  driver_->Click(QStringLiteral("CmdverScan"));
  // The path handed to the launcher is the canonical one, with links and dots resolved, so the
  // expected path is resolved in the same way.
  EXPECT_EQ(abiertos_, QStringList{QFileInfo(pdf).canonicalFilePath()});
}

TEST_F(Escaneo, AnEmptyAnswerCancelsAndAVoucherWithoutScansDoesNothing) {
  driver_->Boxes().expectInputBox(QString());
  driver_->Boxes().expectMsgBox(
      1, QStringLiteral("Debe ingresar un comprobante. La acción sera cancelada."),
      QStringLiteral("Aviso al Operador"));
  d_->CmdverScan_Click();
  // This key is well formed but has no rows. No message is expected for it, and nothing may be
  // opened.
  driver_->Boxes().expectInputBox(QStringLiteral("AJP 000100000099A"));
  d_->CmdverScan_Click();
  EXPECT_TRUE(abiertos_.isEmpty());
  // A count of zero shows that both questions and the cancel notice did appear.
  EXPECT_EQ(driver_->Boxes().pending(), 0);
}

}  // namespace
