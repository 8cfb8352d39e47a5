// End to end, offscreen: an unknown barcode typed in a voucher line opens the quick creation
// form, the article is saved with its price and picture, and the line goes on with it; a
// refused insert leaves no row, tells why, and the line keeps its refusal.

#include "articles/create/AltaRapida.h"
#include "articles/create/FrmArtAlta.h"
#include "articles/create/tests/BaseAlta.h"
#include "articles/create/tests/FormularioAbierto.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/testing/FormDriver.h"
#include "session/ModSesion.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <functional>

namespace {

// In these tests F2 saves the form and Esc leaves it.
constexpr int kF2 = 113, kEsc = 27;
const char* const kBarra = "7791234567890";

// The voucher window of the tests, whose quick creation is the real one.
class VentanaConAlta : public VentanaPrueba {
 public:
  using VentanaPrueba::VentanaPrueba;
  QString AltaArticulo(const QString& codigo) override { return AltaArticuloRapida(codigo); }
};

// Gives each test a demo database, a picture folder and a grid with one voucher line. The
// validator works on the window and the window on the grid, so a call to CampoValida goes through
// the real form and ends in the grid.
class AltaDesdeLinea : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    // Session globals outlive a test, so they are reset before the base is opened and again in
    // TearDown.
    ReiniciaGlobalesSesion();
    abreBaseDemo();
    // Two decimals are why the price is expected as "130,00".
    gCantidadDecimales = QStringLiteral("2");
    fijaCfg(QStringLiteral("ArticulosPermitealtaAutomatica"), QStringLiteral("SI"));
    fijaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("imagenes"));
    fijaCfg(QStringLiteral("Sabo_ListaPR"), QStringLiteral("1"));
    // Deleted first so that the insert works whether or not the demo base already has this list.
    // The key is padded to four characters, "   1".
    ejecuta("DELETE FROM V_MA_PRECIOSCAB WHERE IDLISTA = '   1'");
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE) VALUES ('   1', 'Minorista')");
    QDir(dir_.path()).mkpath(QStringLiteral("imagenes"));
    grilla_.SetCols(120);
    grilla_.SetRows(2);
    // Row 0 is the heading, so cell (1, 0) is the article code of the line being typed.
    grilla_.SetFixedRows(1);
    grilla_.SetCurrentCell(1, 0);
    ventana_.tipo = QStringLiteral("SI");
  }
  void TearDown() override {
    // The quick creation is released while the session and its database still exist.
    LiberaAltaArticuloRapida();
    ReiniciaGlobalesSesion();
    BaseDatosPrueba::TearDown();
  }
  // Call it before CampoValida: the form opens inside that call, and the callback acts on it
  // there. abierto_ tells afterwards whether this happened.
  void enElFormulario(std::function<void(forms::testing::FormDriver&, FrmArtAlta&)> quien) {
    EnElFormulario(std::move(quien), abierto_);
  }
  int articulos(const QString& descripcion) {
    return valor("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION = '" + descripcion + "'")
        .toInt();
  }

  // Each of the next two members is built on the one before it, so this order must stay.
  stock::Grilla grilla_;
  VentanaConAlta ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
  bool abierto_ = false;
};

TEST_F(AltaDesdeLinea, UnCodigoDeBarrasNuevoSeDaDeAltaYLaLineaSigue) {
  QImage foto(60, 40, QImage::Format_RGB32);
  foto.fill(Qt::darkGreen);
  // CmdPegar takes the picture from the clipboard, so it has to be there before the form opens.
  QApplication::clipboard()->setImage(foto);
  QString mostrado;
  enElFormulario([&](forms::testing::FormDriver& d, FrmArtAlta& f) {
    mostrado = d.Text(QStringLiteral("txtFields(8)"));
    d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("\r"));
    EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(1)"));  // nothing describes it yet
    d.Type(QStringLiteral("Yerba de prueba\r"));
    d.Type(QStringLiteral("txtFields(7)"), QStringLiteral("100\r"));
    d.Type(QStringLiteral("txtFields(10)"), QStringLiteral("30\r"));
    // 100 and 30 typed above must give 130,00 here; the same 130 is expected below as PRECIO1 of
    // list 1.
    EXPECT_EQ(d.Text(QStringLiteral("txtFields(2)")), QStringLiteral("130,00"));
    d.Click(QStringLiteral("CmdPegar"));
    EXPECT_FALSE(f.imglogo->Picture().isNull());
    d.Press(kF2);
  });
  // The callback has run to its end when this returns, so what it stored in the locals can be
  // checked from here on.
  EXPECT_TRUE(
      validador_.CampoValida(QStringLiteral("IdArticulo"), QString::fromLatin1(kBarra), true))
      << validador_.Mensaje().toStdString();
  // If the form had not opened, the expectations inside the callback would have been skipped
  // without a word.
  ASSERT_TRUE(abierto_);
  EXPECT_EQ(mostrado, QString::fromLatin1(kBarra));
  const QString codigo = valor(
                             "SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = "
                             "'Yerba de prueba'")
                             .toString();
  // The new code is not known beforehand and is found by the description; the checks below build
  // their queries and paths on it.
  ASSERT_FALSE(codigo.isEmpty());
  EXPECT_EQ(grilla_.TextMatrix(1, 0), codigo.trimmed());
  EXPECT_EQ(grilla_.TextMatrix(1, 1).trimmed(), QStringLiteral("Yerba de prueba"));
  EXPECT_EQ(valor("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND IDARTICULO = '" +
                  codigo + "'")
                .toDouble(),
            130.0);
  const QString ruta =
      valor("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + codigo + "'").toString();
  // The picture is named after the article's new code, not after the barcode.
  EXPECT_TRUE(ruta.endsWith(codigo.trimmed() + QStringLiteral(".jpg"))) << ruta.toStdString();
  EXPECT_TRUE(QFileInfo::exists(
      dir_.filePath(QStringLiteral("imagenes/") + codigo.trimmed() + QStringLiteral(".jpg"))));
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("imagenes/thumbs4/") +
                                              codigo.trimmed() + QStringLiteral(".bmp"))));
}

TEST_F(AltaDesdeLinea, UnInsertRechazadoNoDejaFilasYAvisa) {
  // The trigger makes the database itself refuse the insert, so the whole path of a failed
  // statement is exercised, up to the message box.
  EjecutaEnArchivo(gDB().gDBName,
                   "CREATE TRIGGER rechaza BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
                   "SELECT RAISE(ABORT, 'alta no permitida'); END");
  // The form is also given a new category below. An equal count at the end shows that the refused
  // save left no category behind either.
  const QVariant antes = valor("SELECT COUNT(*) FROM V_TA_RUBROS");
  bool sigueAbierto = false;
  enElFormulario([&](forms::testing::FormDriver& d, FrmArtAlta& f) {
    d.Type(QStringLiteral("txtFields(1)"), QStringLiteral("Rechazado\r"));
    d.Type(QStringLiteral("TxtDesc(0)"), QStringLiteral("Rubro nuevo"));
    // The expected box is announced before the key press that brings it up.
    d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("alta no permitida"),
                           QStringLiteral("Aviso al Operador!"));
    d.Press(kF2);
    // Read while the callback still runs, between the failed save and Esc; after CampoValida
    // returns the form would no longer tell.
    sigueAbierto = f.isVisible();
    EXPECT_EQ(d.Text(QStringLiteral("txtFields(1)")), QStringLiteral("Rechazado"));
    EXPECT_NE(f.LblProceso->Caption(), QStringLiteral("Se ha grabado correctamente el articulo "));
    // Leaves the form without an article, so that CampoValida goes on to its refusal.
    d.Press(kEsc);
  });
  EXPECT_FALSE(
      validador_.CampoValida(QStringLiteral("IdArticulo"), QString::fromLatin1(kBarra), true));
  ASSERT_TRUE(abierto_);
  EXPECT_TRUE(sigueAbierto);
  EXPECT_EQ(validador_.Mensaje(), QStringLiteral("El Código Informado no es Correcto"));
  EXPECT_EQ(articulos(QStringLiteral("Rechazado")), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_RUBROS"), antes);
  EXPECT_EQ(grilla_.TextMatrix(1, 0), QString());
}

}  // namespace
