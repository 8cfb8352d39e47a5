// The quick creation form on a real X server with a window manager, typed through the X server
// as a hand types: after an unknown barcode the description typed next lands in the
// description box, Enter then follows the form's fields, and a check box that Enter reaches
// shows that it has the focus, so that nothing typed is lost.

#include "articles/create/FrmArtAlta.h"
#include "articles/create/tests/BaseAlta.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/PantallaReal.h"
#include "platform/forms/testing/ServidorX.h"
#include "session/ModSesion.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace forms::testing;

// What has the focus: the DataField of a data box or check box.
QString Foco() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->property("DataField").toString() : QStringLiteral("(nothing)");
}

class FrmArtAltaPantalla : public BaseAlta {
 protected:
  void SetUp() override {
    if (!EnPantallaReal()) GTEST_SKIP() << "runs only on the real display of FrmArtAltaEnPantalla";
    BaseAlta::SetUp();
    fijaCfg(QStringLiteral("PIVA"), QStringLiteral("21"));
    gMaquinaUsuario = QStringLiteral("PC1|ANA");
  }
};

TEST_F(FrmArtAltaPantalla, EnterAfterAnUnknownBarcodeFollowsTheFieldsAndLosesNothing) {
  FrmArtAlta f;
  f.txtFields(8)->SetText(QStringLiteral("7790000000017"));
  f.show();
  f.raise();
  f.activateWindow();
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &f; }));
  ASSERT_TRUE(EsperaQue([&] { return f.txtFields(8)->hasFocus(); }));
  QWidget* exento = f.ChkFields(0);
  const QImage sinFoco = exento->grab().toImage();

  const struct {
    const char* escrito;  // typed before Enter
    const char* foco;     // where Enter leaves the focus
  } pasos[] = {
      {"", "Descripcion"}, {"Tornillo fresado", "TasaIVA"},
      {"", "Exento"},      {"", "Pesable"},
      {"", "Costo"},       {"100", "Utl_P1"},
      {"30", "Precio"},
  };
  QImage conFoco;
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.foco);
    if (*p.escrito) {
      ASSERT_TRUE(EscribeReal(QString::fromLatin1(p.escrito)));
    }
    ASSERT_TRUE(TeclasReales({QStringLiteral("Return")}));
    EXPECT_TRUE(EsperaQue([&] { return Foco() == QLatin1String(p.foco); }, 3000))
        << "the focus is on " << Foco().toStdString();
    if (exento->hasFocus()) conFoco = exento->grab().toImage();
  }
  EXPECT_EQ(f.Box(QStringLiteral("Descripcion"))->Text(), QStringLiteral("Tornillo fresado"));
  EXPECT_EQ(f.Box(QStringLiteral("Costo"))->Text(), QStringLiteral("100"));
  EXPECT_EQ(f.Box(QStringLiteral("Utl_P1"))->Text(), QStringLiteral("30"));
  EXPECT_FALSE(f.Box(QStringLiteral("Precio"))->Text().isEmpty());
  ASSERT_FALSE(conFoco.isNull()) << "Enter never reached the check box";
  EXPECT_NE(conFoco, sinFoco) << "the check box does not show that it has the focus";
  EXPECT_EQ(f.ChkFields(0)->Value(), 0);  // Enter passes a check box, it does not tick it
}

// Starts Xvfb and openbox, then the test above on that display.
TEST(FrmArtAltaEnPantalla, EnterOnTheQuickCreationForm) {
  CorreEnPantallaReal(QStringLiteral("FrmArtAltaPantalla.*"));
}

}  // namespace
