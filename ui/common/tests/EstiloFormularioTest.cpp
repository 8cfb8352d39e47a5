/*
 * Tests the form styling on plain Qt controls: colours and fonts by theme, where theme and font
 * are read from, the window icon and parts added after the styling. The fixture points ORVOLAN_DIR
 * at a temporary folder and writes the INI there, Formulario builds the controls, and the tests
 * compare palettes and properties with PaletaDeTema. BarraPrueba has Q_OBJECT inside a .cpp, so
 * the .moc file is included after it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "platform/testing/TestSupport.h"
#include "ui/common/EstiloFormulario.h"

namespace {

// Stands for the command bar: what the styling needs of it.
class BarraPrueba : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Theme READ Theme WRITE SetTheme)

 public:
  using QWidget::QWidget;
  int Theme() const { return tema; }
  void SetTheme(int v) { tema = v; }
  // Invokable, so it can be called by name through Qt's meta-object without knowing this class, as
  // the Theme property can be set.
  Q_INVOKABLE void ApplyColorStyle(int estilo) { aplicado = estilo; }
  // Both start at -1, a number outside the styles 1 to 5 expected below, so a call that never came
  // is noticed.
  int tema = -1, aplicado = -1;
};

struct Formulario {
  // Owns the form, and the form owns the controls as their parent; the plain pointers below are
  // valid only while it lives.
  std::unique_ptr<QWidget> f = std::make_unique<QWidget>();
  QLabel *lbl, *lblBlanco, *lblGrande, *lblMarlett;
  QLineEdit *txt, *txtBlanco;
  QComboBox* cbo;
  QCheckBox* chk;
  QRadioButton* opt;
  QPushButton* cmd;
  QGroupBox* fra;
  QTabWidget* tab;
  QListWidget* lst;
  QTreeWidget* lvw;
  QTableView* grd;
  BarraPrueba* barra = nullptr;

  explicit Formulario(bool conBarra) {
    f->setObjectName(QStringLiteral("FrmPrueba"));
    f->resize(520, 300);
    auto coloca = [](QWidget* w, int x, int y, int ancho = 150, int alto = 24) {
      w->setGeometry(x, y, ancho, alto);
      return w;
    };
    lbl = new QLabel(QStringLiteral("Comprobante"), f.get());
    coloca(lbl, 10, 10);
    lblBlanco = new QLabel(QStringLiteral("Total"), f.get());
    // White text set by the control itself is the special case here: the tests expect this label
    // to get a filled black background, while `lbl` gets none.
    QPalette p = lblBlanco->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    lblBlanco->setPalette(p);
    coloca(lblBlanco, 170, 10);
    lblGrande = new QLabel(QStringLiteral("Grande"), f.get());
    QFont grande(QStringLiteral("Arial"));
    // 14 points is large enough for the styling to leave the font alone.
    grande.setPointSize(14);
    lblGrande->setFont(grande);
    coloca(lblGrande, 330, 10, 180, 30);
    lblMarlett = new QLabel(QStringLiteral("6"), f.get());
    // Marlett draws symbols in place of characters, so with another font this label would show a
    // plain 6.
    QFont marlett(QStringLiteral("Marlett"));
    marlett.setPointSize(8);
    lblMarlett->setFont(marlett);
    coloca(lblMarlett, 10, 40, 30);
    txt = new QLineEdit(QStringLiteral("texto"), f.get());
    coloca(txt, 50, 40);
    txtBlanco = new QLineEdit(QStringLiteral("blanco"), f.get());
    // A white box with its own red text, which is expected to keep both colours in every theme
    // tested.
    p = txtBlanco->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(200, 0, 0));
    txtBlanco->setPalette(p);
    coloca(txtBlanco, 210, 40);
    cbo = new QComboBox(f.get());
    cbo->addItems({"uno", "dos"});
    coloca(cbo, 10, 70);
    chk = new QCheckBox(QStringLiteral("Marcar"), f.get());
    coloca(chk, 170, 70);
    opt = new QRadioButton(QStringLiteral("Opcion"), f.get());
    coloca(opt, 330, 70);
    cmd = new QPushButton(QStringLiteral("Aceptar"), f.get());
    coloca(cmd, 10, 100);
    fra = new QGroupBox(QStringLiteral("Marco"), f.get());
    coloca(fra, 170, 100, 150, 60);
    tab = new QTabWidget(f.get());
    tab->addTab(new QWidget, QStringLiteral("Datos"));
    coloca(tab, 330, 100, 180, 60);
    lst = new QListWidget(f.get());
    lst->addItems({"a", "b"});
    coloca(lst, 10, 170, 150, 60);
    lvw = new QTreeWidget(f.get());
    lvw->setHeaderLabels({"Codigo", "Descripcion"});
    coloca(lvw, 170, 170, 150, 60);
    grd = new QTableView(f.get());
    auto* modelo = new QStandardItemModel(3, 3, grd);
    grd->setModel(modelo);
    coloca(grd, 330, 170, 180, 100);
    // The bar is optional, so the styling is also tried on a form that has none; `barra` is then
    // null.
    if (conBarra) {
      barra = new BarraPrueba(f.get());
      barra->setProperty("TipoControl", QStringLiteral("UtilKor"));
      coloca(barra, 10, 240, 300, 40);
    }
  }
};

QColor Color(const QWidget* w, QPalette::ColorRole rol) { return w->palette().color(rol); }

class EstiloFormularioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("ORVOLAN_DIR", programa_.path().toUtf8());
    gDB().gDBName = QStringLiteral("Empresa1");
    // The section begins with the system user and the base name, both in capitals: user "pc1"
    // gives "PC1_EMPRESA1", and the font is then under [PC1_EMPRESA1Font].
    seccion_ = gEntorno().ObtieneUsuarioSistema().toUpper() + QStringLiteral("_EMPRESA1");
  }
  void TearDown() override { qunsetenv("ORVOLAN_DIR"); }

  void EscribeIni(const QString& fuente, const QString& tamano, const QString& estilos) {
    QFile ini(QDir(programa_.path()).filePath(QStringLiteral("KM000ZT.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The font name is written with spaces around it, so the tests that expect plain "Tahoma" also
    // check that the value is trimmed.
    const QString texto = QStringLiteral(
                              "[%1Font]\r\nFont= %2 \r\n[%1FontSize]\r\nFontSize=%3\r\n"
                              "[%1Styles]\r\nStyles=%4\r\n")
                              .arg(seccion_, fuente, tamano, estilos);
    // The file is closed, and so fully written, when `ini` goes out of scope, before the styling
    // reads it.
    ini.write(texto.toUtf8());
  }

  QTemporaryDir programa_;
  QString seccion_;
};

TEST_F(EstiloFormularioTest, EveryKindOfControlTakesItsThemeColours) {
  // The INI asks for theme 2, but each call below passes its own number, and TemaActual() must
  // give the number passed.
  EscribeIni(QStringLiteral("Tahoma"), QStringLiteral("10"), QStringLiteral("2"));
  // 0 to 4 and then 7, a number the styling does not know.
  for (int tema : {0, 1, 2, 3, 4, 7}) {
    // A new form for each theme, so that no colour left by the theme before can satisfy a check.
    Formulario fm(true);
    AplicaEstiloFormulario(fm.f.get(), true, tema);
    const PaletaTema pal = PaletaDeTema(tema);
    // Adds the theme number to the message of any check that fails in this turn.
    SCOPED_TRACE(tema);
    EXPECT_EQ(TemaActual(), tema);
    EXPECT_EQ(Color(fm.f.get(), QPalette::Window), pal.fondoVentana);
    EXPECT_EQ(Color(fm.lbl, QPalette::WindowText), pal.texto);
    EXPECT_FALSE(fm.lbl->autoFillBackground());
    EXPECT_EQ(Color(fm.lblBlanco, QPalette::Window), QColor(0, 0, 0));
    // The fill is what makes the black background visible; the palette colour alone would not
    // paint it.
    EXPECT_TRUE(fm.lblBlanco->autoFillBackground());
    EXPECT_EQ(Color(fm.txt, QPalette::Base), pal.fondoEntrada);
    EXPECT_EQ(Color(fm.txt, QPalette::Text), pal.texto);
    EXPECT_EQ(Color(fm.txtBlanco, QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(Color(fm.txtBlanco, QPalette::Text), QColor(200, 0, 0));
    EXPECT_EQ(fm.txtBlanco->property("BorderStyle").toInt(), 1);
    EXPECT_EQ(Color(fm.cbo, QPalette::Base), pal.fondoEntrada);
    EXPECT_EQ(Color(fm.chk, QPalette::Window), pal.fondoVentana);
    EXPECT_EQ(Color(fm.opt, QPalette::WindowText), pal.texto);
    EXPECT_EQ(Color(fm.cmd, QPalette::ButtonText), pal.textoBoton);
    EXPECT_EQ(Color(fm.cmd, QPalette::Button), pal.fondoBoton);
    EXPECT_EQ(fm.cmd->property("Style").toInt(), 1);
    EXPECT_EQ(Color(fm.fra, QPalette::WindowText), pal.tituloMarco);
    EXPECT_EQ(Color(fm.tab, QPalette::Window), pal.fondoPanel);
    EXPECT_EQ(Color(fm.lst, QPalette::Base), pal.fondoEntrada);
    EXPECT_EQ(Color(fm.lvw, QPalette::Text), pal.texto);
    EXPECT_EQ(Color(fm.grd, QPalette::Base), pal.fondoEntrada);
    EXPECT_EQ(fm.grd->property("BackColorFixed").value<QColor>(), pal.fondoPanel);
    EXPECT_EQ(fm.grd->property("GridColor").value<QColor>(), pal.lineasGrilla);
    EXPECT_EQ(fm.grd->property("GridColorFixed").value<QColor>(), pal.lineasGrillaFija);
    // The bar gets the translated style, not the theme number, both as its property and through
    // the call: theme 0 arrives as 1 and theme 7 as 2.
    EXPECT_EQ(fm.barra->tema, ObtieneEstiloColor(tema));
    EXPECT_EQ(fm.barra->aplicado, ObtieneEstiloColor(tema));
    // Fonts from the INI, mapped to an installed font; large and symbol fonts stay.
    EXPECT_EQ(fm.txt->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(fm.txt->font().pointSizeF(), 10.0);
    EXPECT_EQ(fm.lblGrande->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(fm.lblGrande->font().pointSize(), 14);
    EXPECT_EQ(fm.lblMarlett->font().family(), QStringLiteral("Marlett"));
    if (tema == 0 || tema == 2) {
      fm.f->show();
      fm.f->grab().save(testing_support::outputDir(QStringLiteral("ui_common")) +
                        QStringLiteral("/estilo_tema%1.png").arg(tema));
    }
  }
  // The command bar styles by theme; 1 and any unknown theme give 2.
  const int estilos[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {7, 2}, {-3, 2}};
  for (const auto& e : estilos) EXPECT_EQ(ObtieneEstiloColor(e[0]), e[1]) << e[0];
}

TEST_F(EstiloFormularioTest, ThemeAndFontComeFromTheIniOrTheDefaults) {
  EscribeIni(QStringLiteral("Verdana"), QStringLiteral("11"), QStringLiteral("2"));
  {
    Formulario fm(false);
    // With no theme passed, the number comes from Styles in the INI, here 2.
    AplicaEstiloFormulario(fm.f.get());
    EXPECT_EQ(TemaActual(), 2);
    EXPECT_EQ(Color(fm.lbl, QPalette::WindowText), PaletaDeTema(2).texto);
    EXPECT_EQ(fm.lbl->font().pointSizeF(), 11.0);
  }
  // A size written with the regional comma gives the number it begins with.
  EscribeIni(QStringLiteral("Verdana"), QStringLiteral("11,5"), QStringLiteral("2"));
  {
    Formulario fm(false);
    AplicaEstiloFormulario(fm.f.get());
    EXPECT_EQ(fm.lbl->font().family(), FuenteLinux(QStringLiteral("Verdana")));
    EXPECT_EQ(fm.lbl->font().pointSizeF(), 11.0);
  }
  EscribeIni(QStringLiteral("Segoe UI"), QStringLiteral("9"), QStringLiteral("-3"));
  {
    Formulario fm(true);
    AplicaEstiloFormulario(fm.f.get());
    // The number is kept as read even when unknown, while the colours and the bar's style fall
    // back to defaults.
    EXPECT_EQ(TemaActual(), -3);
    // Written as numbers, this catches a change in the theme's table, which a comparison with
    // PaletaDeTema would let through.
    EXPECT_EQ(Color(fm.f.get(), QPalette::Window), QColor(244, 245, 247));
    EXPECT_EQ(fm.barra->tema, 2);
  }
  QFile::remove(QDir(programa_.path()).filePath(QStringLiteral("KM000ZT.INI")));
  {
    Formulario fm(false);
    AplicaEstiloFormulario(fm.f.get());
    // Without the INI the defaults apply: theme 4 and Segoe UI at 9 points, with the family passed
    // through FuenteLinux.
    EXPECT_EQ(TemaActual(), 4);
    EXPECT_EQ(fm.cmd->font().family(), FuenteLinux(QStringLiteral("Segoe UI")));
    EXPECT_EQ(fm.cmd->font().pointSizeF(), 9.0);
    EXPECT_EQ(Color(fm.f.get(), QPalette::Window), QColor(235, 236, 238));
  }
}

TEST(AsignaIconoFormulario, GivesTheSuiteIcon) {
  QWidget f;
  AsignaIconoFormulario(&f);
  EXPECT_FALSE(f.windowIcon().isNull());
  EXPECT_FALSE(f.windowIcon().availableSizes().isEmpty());
  // A white "F" on the suite's blue: stem and arms white, the open side of the letter blue.
  const QImage i = f.windowIcon().pixmap(48, 48).toImage();
  const QColor azul(28, 60, 110);
  // The points lie on the stem, the upper arm and the middle arm, in a picture of 48 by 48.
  for (const QPoint blanco : {QPoint(17, 35), QPoint(30, 11), QPoint(27, 24)})
    EXPECT_EQ(i.pixelColor(blanco), QColor(Qt::white)) << blanco.x() << "," << blanco.y();
  // The first point is where an "E" would have its lower arm; the other two lie to the left and
  // right of the letter.
  for (const QPoint fondo : {QPoint(30, 38), QPoint(8, 24), QPoint(40, 24)})
    EXPECT_EQ(i.pixelColor(fondo), azul) << fondo.x() << "," << fondo.y();
}

}  // namespace

#include "EstiloFormularioTest.moc"

namespace {

// A frame of controls as a part built when first needed would make it, inside f.
QGroupBox* ParteDe(QWidget* f) {
  // The frame belongs to `f` and the controls made below belong to the frame, so nothing has to be
  // deleted by the caller.
  auto* marco = new QGroupBox(QString(), f);
  marco->setGeometry(10, 10, 200, 200);
  new QLabel(QStringLiteral("Mes"), marco);
  auto* dia = new QRadioButton(QStringLiteral("1"), marco);
  // A small bold font of its own, unlike the large one in Formulario, is expected to give way to
  // the INI's family.
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.25);
  arial.setBold(true);
  dia->setFont(arial);
  new QComboBox(marco);
  new QLineEdit(marco);
  new QPushButton(QStringLiteral("Ok"), marco);
  return marco;
}

// What the styling sets, control by control, in a comparable text.
QStringList Estilo(QWidget* parte) {
  QList<QWidget*> ws{parte};
  // Direct children only, which leaves out the inner widgets Qt makes for controls such as the
  // combo box.
  ws += parte->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QStringList out;
  for (QWidget* w : ws) {
    const QPalette& p = w->palette();
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(QString::fromLatin1(w->metaObject()->className()), w->font().toString(),
                    p.color(QPalette::Window).name(), p.color(QPalette::WindowText).name(),
                    p.color(QPalette::Base).name(), p.color(QPalette::Button).name(),
                    QString::number(w->autoFillBackground()),
                    w->property("Appearance").toString() + w->property("BorderStyle").toString(),
                    w->property("Style").toString() + w->property("BackStyle").toString());
  }
  return out;
}

}  // namespace

// Compares two orders of work: in `antes` the part exists when the form is styled; in `despues`
// the form is styled first and the part, added later, is styled alone. The control lists must
// match in order as well as in values.
TEST_F(EstiloFormularioTest, APartBuiltAfterItsFormWasStyledLooksAsIfBuiltBefore) {
  EscribeIni(QStringLiteral("Tahoma"), QStringLiteral("10"), QStringLiteral("3"));
  QWidget antes;
  QGroupBox* parteAntes = ParteDe(&antes);
  AplicaEstiloFormulario(&antes, true);
  QWidget despues;
  AplicaEstiloFormulario(&despues, true);
  QGroupBox* parteDespues = ParteDe(&despues);
  AplicaEstiloDeSuFormulario(parteDespues);
  EXPECT_EQ(Estilo(parteDespues), Estilo(parteAntes));
  // Equal lists would also result if both parts had kept Arial; this shows that the INI's font
  // reached the late one.
  EXPECT_EQ(parteDespues->findChild<QRadioButton*>()->font().family(), QStringLiteral("Tahoma"));
  // A form never styled leaves its late part as it was built.
  QWidget sinEstilo;
  QGroupBox* parteSola = ParteDe(&sinEstilo);
  // Taken before the call, so that any change at all would show in the comparison.
  const QStringList recienHecha = Estilo(parteSola);
  AplicaEstiloDeSuFormulario(parteSola);
  EXPECT_EQ(Estilo(parteSola), recienHecha);
}
