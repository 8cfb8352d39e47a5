/*
 * Checks that a form's control values and window place survive a trip through a file of
 * fixed-width records. Formulario builds a widget with known controls; Llena fills it and Borra
 * clears it, so a test can save, clear, restore and compare. Other tests write the file by hand
 * with Registro, to feed chosen texts and positions without a save. The fixture points TEMP at its
 * own folder before each test, and the file path follows from TEMP, the form's object name and a
 * suffix.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "platform/vb/Windows1252.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/MemoriaFormulario.h"

namespace {

// A record is 25 bytes of name, 254 of content and CR LF, 281 in all, so record n starts at n *
// 281. Padding comes after the conversion to Windows-1252, so the widths count bytes; the true
// argument cuts longer text, which would otherwise shift the records behind it.
QByteArray Registro(const QString& nombre, const QString& contenido) {
  return vb::toWindows1252(nombre).leftJustified(25, ' ', true) +
         vb::toWindows1252(contenido).leftJustified(254, ' ', true) + "\r\n";
}

// The widgets are children of f, which deletes them, so the raw pointers hold only while the
// struct lives. Creation order matters: the tests expect the saved records in that order, from
// txtNombre as record 0 to cboEditable as record 9.
struct Formulario {
  std::unique_ptr<QWidget> f = std::make_unique<QWidget>();
  QLineEdit *txtNombre, *txtLargo, *txtNombreMuyLargo, *txtArreglo, *txtFields12;
  QCheckBox *chkA, *chkB;
  QRadioButton *optA, *optB;
  QComboBox *cbo, *cboEditable;

  Formulario() {
    f->setObjectName(QStringLiteral("FrmPrueba"));
    f->setGeometry(100, 50, 400, 300);
    auto texto = [this](const QString& nombre) {
      auto* t = new QLineEdit(f.get());
      t->setObjectName(nombre);
      return t;
    };
    txtNombre = texto(QStringLiteral("txtNombre"));
    txtLargo = texto(QStringLiteral("txtLargo"));
    txtNombreMuyLargo = texto(QStringLiteral("txtNombreDeTreintaCaracteres01"));
    txtArreglo = texto(QStringLiteral("txtFields"));
    // With the Index property set, the record is named txtFields12: the object name followed by
    // the index.
    txtArreglo->setProperty("Index", 12);
    chkA = new QCheckBox(f.get());
    chkA->setObjectName(QStringLiteral("chkA"));
    chkB = new QCheckBox(f.get());
    chkB->setObjectName(QStringLiteral("chkB"));
    chkB->setTristate(true);
    optA = new QRadioButton(f.get());
    optA->setObjectName(QStringLiteral("optA"));
    optB = new QRadioButton(f.get());
    optB->setObjectName(QStringLiteral("optB"));
    cbo = new QComboBox(f.get());
    cbo->setObjectName(QStringLiteral("cboTipo"));
    cbo->addItems({"cero", "uno", "dos", "tres"});
    // Inner parts of a control (the editor of an editable combo box, of a spin box) are no
    // controls of the form.
    cboEditable = new QComboBox(f.get());
    cboEditable->setObjectName(QStringLiteral("cboEditable"));
    cboEditable->setEditable(true);
    cboEditable->addItems({"a", "b"});
    auto* spin = new QSpinBox(f.get());
    spin->setObjectName(QStringLiteral("spnCopias"));
    txtFields12 = nullptr;
  }
  void Llena() {
    txtNombre->setText(QStringLiteral("  Año 2024 € "));
    txtLargo->setText(QString(300, QLatin1Char('x')));
    txtNombreMuyLargo->setText(QStringLiteral("no vuelve"));
    txtArreglo->setText(QStringLiteral("miembro"));
    chkA->setCheckState(Qt::Checked);
    chkB->setCheckState(Qt::PartiallyChecked);
    optB->setChecked(true);
    cbo->setCurrentIndex(2);
  }
  void Borra() {
    for (QLineEdit* t : {txtNombre, txtLargo, txtNombreMuyLargo, txtArreglo}) t->clear();
    chkA->setCheckState(Qt::Unchecked);
    chkB->setCheckState(Qt::Unchecked);
    // Radio buttons under one parent exclude each other, so checking optA is what clears optB; Qt
    // ignores setChecked(false) on the checked button of such a group.
    optA->setChecked(true);
    cbo->setCurrentIndex(0);
  }
};

class MemoriaFormularioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior_ = qgetenv("TEMP");
    qputenv("TEMP", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("TEMP", anterior_); }
  QByteArray LeeArchivo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A failed ASSERT_TRUE leaves this helper, not the calling test. Truncate drops the former
  // content, so one test can write the same path several times.
  void EscribeArchivo(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  }
  QTemporaryDir dir_;
  QByteArray anterior_;
};

TEST_F(MemoriaFormularioTest, RoundTripOfEveryKindAndThePlace) {
  Formulario fm;
  fm.Llena();
  GuardaValoresFormulario(fm.f.get());
  const QString ruta = dir_.filePath(QStringLiteral("FrmPrueba.PRM"));
  EXPECT_EQ(ArchivoValoresFormulario(fm.f.get(), QString()), ruta);
  const QByteArray datos = LeeArchivo(ruta);
  ASSERT_EQ(datos.size(), (10 + 4) * 281);  // ten controls, four place records
  EXPECT_EQ(datos.left(281),
            Registro(QStringLiteral("txtNombre"), QStringLiteral("  Año 2024 € ")));
  EXPECT_EQ(datos.mid(25, 7), QByteArray("  A\xF1o 2", 7));  // one byte a character
  EXPECT_EQ(datos.mid(3 * 281, 25), QByteArray("txtFields12").leftJustified(25, ' '));
  EXPECT_EQ(datos.mid(9 * 281, 281), Registro(QStringLiteral("cboEditable"), QStringLiteral("0")));
  // The place is stored in twips, 15 to the pixel: top 50 gives 750, left 100 gives 1500.
  EXPECT_EQ(datos.mid(10 * 281, 281), Registro(QStringLiteral("Top"), QStringLiteral("750")));
  EXPECT_EQ(datos.mid(11 * 281, 281), Registro(QStringLiteral("Left"), QStringLiteral("1500")));

  fm.Borra();
  fm.f->setGeometry(10, 10, 300, 200);
  RestauraValoresFormulario(fm.f.get());
  // The record holds the leading blanks too, yet the restored text is trimmed at both ends;
  // trailing blanks could not be told from the padding anyway.
  EXPECT_EQ(fm.txtNombre->text(), QStringLiteral("Año 2024 €"));
  EXPECT_EQ(fm.txtLargo->text(), QString(254, QLatin1Char('x')));
  EXPECT_EQ(fm.txtNombreMuyLargo->text(), QString());  // its name was cut to 25
  EXPECT_EQ(fm.txtArreglo->text(), QStringLiteral("miembro"));
  EXPECT_EQ(fm.chkA->checkState(), Qt::Checked);
  EXPECT_EQ(fm.chkB->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(fm.optA->isChecked());
  EXPECT_TRUE(fm.optB->isChecked());
  EXPECT_EQ(fm.cbo->currentIndex(), 2);
  EXPECT_EQ(fm.f->pos(), QPoint(100, 50));
  EXPECT_EQ(fm.f->size(), QSize(400, 300));
}

TEST_F(MemoriaFormularioTest, OnlyOneControlAndSuffixWithoutPlace) {
  Formulario fm;
  fm.Llena();
  GuardaValoresFormulario(fm.f.get(), QStringLiteral("_B"));
  // With this suffix the four place records are left out: 2810 bytes instead of 3934.
  EXPECT_EQ(LeeArchivo(dir_.filePath(QStringLiteral("FrmPrueba_B.PRM"))).size(), 10 * 281);
  fm.Borra();
  fm.f->setGeometry(10, 10, 300, 200);
  // The third argument limits the restore to one control. It is matched without regard to case,
  // against the name with its index.
  RestauraValoresFormulario(fm.f.get(), QStringLiteral("_B"), QStringLiteral("TXTFIELDS12"));
  EXPECT_EQ(fm.txtArreglo->text(), QStringLiteral("miembro"));
  EXPECT_EQ(fm.txtNombre->text(), QString());
  EXPECT_EQ(fm.cbo->currentIndex(), 0);
  EXPECT_EQ(fm.f->pos(), QPoint(10, 10));
  // A plain control named like an array member reads the member's record.
  auto* gemelo = new QLineEdit(fm.f.get());
  gemelo->setObjectName(QStringLiteral("txtFields12"));
  RestauraValoresFormulario(fm.f.get(), QStringLiteral("_B"));
  EXPECT_EQ(gemelo->text(), QStringLiteral("miembro"));
}

TEST_F(MemoriaFormularioTest, OptionButtonTextsFragmentsAndFirstRecordWins) {
  struct Caso {
    const char* texto;
    bool encendido;
  };
  // A few words, "0" and an empty content switch the button off; an unknown text such as "?"
  // switches it on.
  const Caso casos[] = {{"FALSE", false}, {"falso", false}, {"0", false},        {"No", false},
                        {"n", false},     {"", false},      {"Verdadero", true}, {"?", true},
                        {"-1", true},     {"SI", true}};
  Formulario fm;
  const QString ruta = ArchivoValoresFormulario(fm.f.get(), QStringLiteral("X"));
  for (const auto& c : casos) {
    // In a false case optB goes on first and optA second, which leaves optA checked alone. The
    // restore then has to switch off the checked button of an exclusive group, which
    // setChecked(false) by itself does not do.
    fm.optB->setChecked(!c.encendido);
    fm.optA->setChecked(!c.encendido);
    EscribeArchivo(ruta, Registro(QStringLiteral("optA"), QString::fromUtf8(c.texto)));
    RestauraValoresFormulario(fm.f.get(), QStringLiteral("X"));
    EXPECT_EQ(fm.optA->isChecked(), c.encendido) << c.texto;
  }
  // Two whole records and a fragment (600 bytes): the fragment is never read; a name borne
  // twice is found at its first record.
  QByteArray datos = Registro(QStringLiteral(" txtnombre "), QStringLiteral("primero")) +
                     Registro(QStringLiteral("TXTNOMBRE"), QStringLiteral("segundo"));
  // 600 - 562 leaves 38 bytes: the whole name field and 13 bytes of content, the "1" among them.
  // So chkA stays unchecked because the record is short, not because its value is missing.
  datos += Registro(QStringLiteral("chkA"), QStringLiteral("1")).left(600 - datos.size());
  ASSERT_EQ(datos.size(), 600);
  EscribeArchivo(ruta, datos);
  fm.chkA->setCheckState(Qt::Unchecked);
  RestauraValoresFormulario(fm.f.get(), QStringLiteral("X"));
  EXPECT_EQ(fm.txtNombre->text(), QStringLiteral("primero"));
  EXPECT_EQ(fm.chkA->checkState(), Qt::Unchecked);
  // A missing file changes nothing.
  QFile::remove(ruta);
  RestauraValoresFormulario(fm.f.get(), QStringLiteral("X"));
  EXPECT_EQ(fm.txtNombre->text(), QStringLiteral("primero"));
}

TEST_F(MemoriaFormularioTest, RestoreBringsTheFormBackOntoTheScreen) {
  const QSize pantalla = PantallaTwips();
  // The positions are written as Top, Left, Width, Height, while QSize takes width first. The + 15
  // in the table puts a window one pixel beyond an edge; that coordinate then becomes 0 and the
  // window is not moved flush with the edge. The rows of 6000 by 4500 need a screen of at least
  // 400 by 300 pixels.
  struct Caso {
    PosicionTwips guardada, esperada;
  };
  const Caso casos[] = {
      {{-300, -200, 6000, 4500}, {0, 0, 6000, 4500}},
      {{750, pantalla.width() + 15, 6000, 4500}, {750, 0, 6000, 4500}},
      {{pantalla.height() + 15, 1500, 6000, 4500}, {0, 1500, 6000, 4500}},
      {{0, 0, pantalla.width() + 3000, pantalla.height() + 3000},
       {0, 0, pantalla.width(), pantalla.height()}},
      // A stored 0 (or less) would give an empty window: it comes back at the minimum.
      {{0, 0, 0, -15}, {0, 0, kMedidaMinima, kMedidaMinima}},
      {{0, 0, 120, kMedidaMinima - 1}, {0, 0, kMedidaMinima, kMedidaMinima}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AjustaAPantalla(c.guardada, pantalla), c.esperada) << c.guardada.Left;
  EXPECT_EQ(AjustaAPantalla({0, 20000, 6000, 4500}, QSize(15360, 11520)).Left, 0);
  // A screen smaller than the minimum bounds it; a minimum of 0 keeps small sizes.
  EXPECT_EQ(AjustaAPantalla({0, 0, 0, 0}, QSize(3000, 2000)), (PosicionTwips{0, 0, 3000, 2000}));
  EXPECT_EQ(AjustaAPantalla({0, 0, 300, 200}, pantalla, 0), (PosicionTwips{0, 0, 300, 200}));

  Formulario fm;
  const QString ruta = ArchivoValoresFormulario(fm.f.get(), QString());
  // Top 1500 / 15 gives 100 pixels, Left past the right edge becomes 0, Width 7500 gives 500
  // pixels and Height is cut to the screen's.
  EscribeArchivo(ruta,
                 Registro(QStringLiteral("Top"), QStringLiteral("1500")) +
                     Registro(QStringLiteral("Left"), QString::number(pantalla.width() + 600)) +
                     Registro(QStringLiteral("Width"), QStringLiteral("7500")) +
                     Registro(QStringLiteral("Height"), QString::number(pantalla.height() + 1500)));
  RestauraValoresFormulario(fm.f.get());
  EXPECT_EQ(fm.f->pos(), QPoint(0, 100));
  EXPECT_EQ(fm.f->size(), QSize(500, pantalla.height() / kTwipsPorPixel));

  // A fixed dialog gets back its top and left but keeps its size.
  Formulario fijo;
  // This form has the same object name, so it reads the file written above; the stored width of
  // 500 pixels must not reach it.
  fijo.f->setFixedSize(320, 240);
  RestauraValoresFormulario(fijo.f.get());
  EXPECT_EQ(fijo.f->pos(), QPoint(0, 100));
  EXPECT_EQ(fijo.f->size(), QSize(320, 240));

  // A width and height stored as 0 give a usable window, not an empty one.
  EscribeArchivo(ruta, Registro(QStringLiteral("Width"), QStringLiteral("0")) +
                           Registro(QStringLiteral("Height"), QStringLiteral("0")));
  RestauraValoresFormulario(fm.f.get());
  EXPECT_EQ(fm.f->size(), QSize(kMedidaMinima, kMedidaMinima) / kTwipsPorPixel);
}

}  // namespace
