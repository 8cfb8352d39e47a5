// The quick creation form driven offscreen: an existing barcode fills it, an unknown one
// prepares a new article, refused values keep the focus and are never saved, and only web
// addresses are opened.

#include "articles/create/FrmArtAlta.h"
#include "articles/create/tests/BaseAlta.h"
#include "articles/dialogs/Geometria.h"
#include "data/Dll_Ini.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/imaging/Picture.h"
#include "platform/printing/DialogoArchivo.h"
#include "platform/vb/Regional.h"
#include "session/ModSesion.h"
#include "ui/common/FuentesLinux.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <QUrl>

namespace {

using forms::testing::FormDriver;

constexpr int kF2 = 113;

QString P(const QString& c) { return c.rightJustified(25); }

class FrmArtAltaBase : public BaseAlta {
 protected:
  void SetUp() override {
    BaseAlta::SetUp();
    fijaCfg(QStringLiteral("PIVA"), QStringLiteral("21"));
    fijaCfg(QStringLiteral("Sabo_ListaPR"), QStringLiteral("1"));
    gMaquinaUsuario = QStringLiteral("PC1|ANA");
    abreDeVerdad_ = FrmArtAlta::gAbreDireccion;
    FrmArtAlta::gAbreDireccion = [this](const QUrl& u) { return abiertas_ << u.toString(), true; };
  }
  void TearDown() override {
    form_.reset();
    FrmArtAlta::gAbreDireccion = abreDeVerdad_;
    BaseAlta::TearDown();
  }
  FormDriver& abre() {
    form_ = std::make_unique<FrmArtAlta>();
    driver_ = std::make_unique<FormDriver>(form_.get());
    return *driver_;
  }

  std::unique_ptr<FrmArtAlta> form_;
  std::unique_ptr<FormDriver> driver_;
  QStringList abiertas_;
  std::function<bool(const QUrl&)> abreDeVerdad_;
};

// At the program's font, set before the form opens as the program does, every caption of the
// reference-price list is whole.
TEST_F(FrmArtAltaBase, LosTitulosDeLosPreciosDeReferenciaNoSeCortan) {
  InstalaFuentesLinux();
  abre();
  QHeaderView* titulos = form_->ListView1->header();
  for (int c = 0; c < form_->ListView1->columnCount(); ++c)
    EXPECT_LE(titulos->sectionSizeHint(c), form_->ListView1->columnWidth(c))
        << form_->ListView1->headerItem()->text(c).toStdString();
}

// The reference-price list keeps its size (10935 x 1695 twips: a few offers at once) inside
// the form, under the data frame and the status line, and the help text of the frame is whole.
TEST_F(FrmArtAltaBase, LaListaDePreciosDeReferenciaTieneSuAltoBajoLosDatos) {
  InstalaFuentesLinux();
  abre();
  const QRect lista = form_->ListView1->geometry();
  EXPECT_EQ(lista.size(), RectTwips(0, 0, 10935, 1695).size());
  EXPECT_TRUE(form_->rect().contains(lista));
  EXPECT_LT(form_->FramAlta->geometry().bottom(), form_->LblProceso->geometry().top());
  EXPECT_LT(form_->LblProceso->geometry().bottom(), form_->Label5->geometry().top());
  EXPECT_LE(form_->Label5->geometry().bottom(), lista.top());
  const QLabel* ayuda = form_->Label2;
  EXPECT_GE(ayuda->height(), ayuda->heightForWidth(ayuda->width()));
  EXPECT_LE(ayuda->geometry().bottom(), form_->FramAlta->contentsRect().bottom());
}

// The price of the configured list is found under the list's stored code, and the article's
// own VAT rate (0 here) is shown, not the installation's.
TEST_F(FrmArtAltaBase, UnCodigoDeBarrasExistenteLlenaElFormulario) {
  ejecuta("INSERT INTO V_TA_RUBROS (idrubro, DESCRIPCION) VALUES ('  12', 'Bebidas')");
  articulo(P("7"), QStringLiteral("Agua"), P("779000"));
  ejecuta("UPDATE V_MA_ARTICULOS SET IdRubro = '  12', Costo = 80, TasaIVA = 0, Exento = 1");
  ejecuta("INSERT INTO V_MA_PRECIOS (IdLista, IdArticulo, TIPOLISTA, PRECIO1) VALUES ('   1', '" +
          P("7") + "', 'V', 100)");
  FormDriver& d = abre();
  d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("779000\r"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(1)")), QStringLiteral("Agua"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(2)")), QStringLiteral("100"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(9)")), QStringLiteral("0"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(10)")), QStringLiteral("25"));
  EXPECT_EQ(d.Text(QStringLiteral("TxtDesc(0)")), QStringLiteral("Bebidas"));
  EXPECT_EQ(d.Text(QStringLiteral("TxtDesc(1)")), QString());  // no brand: no description
  EXPECT_EQ(form_->ChkFields(0)->Value(), 1);
  EXPECT_EQ(form_->LblProceso->Caption(),
            QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(2)"));
  EXPECT_TRUE(form_->Datos().articuloExistente);
  d.Screenshot(QStringLiteral("alta-articulo-existente"));
}

// The rate of the article shown stays for the next one after the clearing; an article stored
// with the rate 0 shows it and leaves the installation's rate for the next.
TEST_F(FrmArtAltaBase, LaTasaDelArticuloMostradoQuedaParaElSiguiente) {
  articulo(P("7"), QStringLiteral("Pan"), P("779001"));
  articulo(P("8"), QStringLiteral("Sal"), P("779002"));
  ejecuta("UPDATE V_MA_ARTICULOS SET TasaIVA = 10.5 WHERE IDARTICULO = '" + P("7") + "'");
  FormDriver& d = abre();
  d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("779001\r"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(9)")), QStringLiteral("10,5"));
  form_->Inicializa();
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(9)")), QStringLiteral("10,5"));
  d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("779002\r"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(9)")), QStringLiteral("0"));
  form_->Inicializa();
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(9)")), QStringLiteral("21"));
}

// With "Mantener valores al grabar" ticked the boxes keep what the save gave: the code of a
// category typed as a description only, the default unit and the barcode of an article sold
// by weight.
TEST_F(FrmArtAltaBase, ConValoresMantenidosQuedanLosCodigosQueDioLaGrabacion) {
  FormDriver& d = abre();
  form_->ChkLimpiar->SetValue(1);
  form_->Box(QStringLiteral("TasaIVA"))->SetText(QString());
  d.Type(QStringLiteral("txtFields(1)"), QStringLiteral("Queso por kilo"));
  d.Type(QStringLiteral("TxtDesc(0)"), QStringLiteral("Fiambres"));
  form_->ChkFields(1)->SetValue(1);
  d.Press(kF2);
  ASSERT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_ARTICULOS"), 1);
  EXPECT_EQ(form_->CodArtNuevo, P("1"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(8)")), QStringLiteral("00001"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(4)")), QStringLiteral("1000"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(3)")), QStringLiteral("UD"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(1)")), QStringLiteral("Queso por kilo"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(0)")), QString());  // cleared for the next one
}

TEST_F(FrmArtAltaBase, UnCodigoNuevoSinServicioConfigurado) {
  fijaCfg(QStringLiteral("WSArticulos"), QStringLiteral("http://servicio"));
  FormDriver& d = abre();
  EXPECT_EQ(form_->ChkBaseMaestra->Value(), 1);
  form_->ChkLimpiar->SetValue(1);
  d.Type(QStringLiteral("txtFields(1)"), QStringLiteral("Algo"));
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El producto no existe"),
                         QStringLiteral("Atenciòn"));
  d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("12345\r"));
  EXPECT_EQ(form_->LblProceso->Caption(),
            QStringLiteral("El servicio de información de productos no está configurado."));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(1)")), QStringLiteral("Algo"));
  EXPECT_FALSE(form_->Datos().articuloExistente);
  // the option is kept per workstation
  EXPECT_EQ(gIni().LeeValorIni(QStringLiteral("KM000ZT.INI"),
                               QStringLiteral("PC1|ANALimpiarPantallaDeArticulos"),
                               QStringLiteral("Valor")),
            QStringLiteral("1"));
}

TEST_F(FrmArtAltaBase, ValoresRechazadosNoSeGraban) {
  FormDriver& d = abre();
  d.Type(QStringLiteral("txtFields(1)"), QStringLiteral("Nuevo\r"));
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Alicuota de IVA debe ser Mayor"),
                         QStringLiteral("Aviso al operador..."));
  d.Type(QStringLiteral("txtFields(9)"), QStringLiteral("\b\b101\r"));
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(9)"));
  // left with the mouse after all: the save checks it again
  d.Focus(QStringLiteral("txtFields(7)"));
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Alicuota de IVA debe ser Mayor"));
  d.Press(kF2);
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_ARTICULOS"), 0);
  EXPECT_TRUE(form_->isVisible());
}

// Enter walks the boxes in the form's order, as in the voucher window: a code found in its
// table goes on past its description, an unknown one stops there for the new description,
// and Enter in a description or a check box goes on as well.
TEST_F(FrmArtAltaBase, EnterRecorreLosCamposEnElOrdenDelFormulario) {
  ejecuta("INSERT INTO V_TA_UNIDAD (IdUnidad, DESCRIPCION) VALUES ('   1', 'Unidad')");
  ejecuta("INSERT INTO V_TA_TIPOARTICULO (IdTipo, DESCRIPCION) VALUES ('   2', 'Acme')");
  FormDriver& d = abre();
  ASSERT_TRUE(d.Focus(QStringLiteral("txtFields(1)")));
  const struct {
    const char* tecleado;
    const char* foco;
  } pasos[] = {
      {"Tornillo\r", "txtFields(9)"}, {"21\r", "ChkFields(0)"},  {"\r", "ChkFields(1)"},
      {"\r", "txtFields(7)"},         {"10\r", "txtFields(10)"}, {"50\r", "txtFields(2)"},
      {"\r", "txtFields(3)"},         {"1\r", "txtFields(4)"},   {"77\r", "TxtDesc(0)"},
      {"Bulones\r", "txtFields(5)"},  {"2\r", "txtFields(12)"},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.tecleado);
    d.Type(QString::fromLatin1(p.tecleado));
    ASSERT_EQ(d.Focused(), QLatin1String(p.foco));
  }
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(3)")), QStringLiteral("1"));
  EXPECT_EQ(d.Text(QStringLiteral("TxtDesc(2)")), QStringLiteral("Unidad"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(4)")), QStringLiteral("77"));
  EXPECT_EQ(d.Text(QStringLiteral("TxtDesc(0)")), QStringLiteral("Bulones"));
  EXPECT_EQ(d.Text(QStringLiteral("TxtDesc(1)")), QStringLiteral("Acme"));
}

TEST_F(FrmArtAltaBase, SinDescripcionNoSeGrabaYElFormularioSigue) {
  FormDriver& d = abre();
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Debe ingresar la descripción"));
  d.Press(kF2);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_ARTICULOS"), 0);
  // the price arithmetic still runs: no save is in progress
  d.Type(QStringLiteral("txtFields(7)"), QStringLiteral("50\r"));
  d.Type(QStringLiteral("txtFields(10)"), QStringLiteral("40\r"));
  EXPECT_EQ(d.Text(QStringLiteral("txtFields(2)")), QStringLiteral("70,00"));
}

TEST_F(FrmArtAltaBase, SoloSeAbrenDireccionesWebQueElOperadorVioYAcepto) {
  abre();
  form_->AddGetPriceListItem(QStringLiteral("Tienda"), QDate(2024, 3, 5), 12.5, 3, true,
                             QStringLiteral("https://tienda.example/oferta?id=1"));
  form_->AddGetPriceListItem(QStringLiteral("Otra"), QDate(2024, 3, 5), 1, 0, false,
                             QStringLiteral("file:///etc/passwd"));
  QTreeWidgetItem* primera = form_->ListView1->topLevelItem(0);
  EXPECT_EQ(primera->text(1), QStringLiteral("05/03/24"));
  EXPECT_EQ(primera->text(4), QStringLiteral("SI"));
  driver_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Debe seleccionar un item"));
  form_->ListView1_DblClick();
  form_->ListView1->setCurrentItem(primera);
  // The address is shown first: declined, nothing opens; accepted, it opens.
  driver_->Boxes().expectMsgBox(dialogs::vbNo,
                                QStringLiteral("https://tienda.example/oferta?id=1"));
  form_->ListView1_DblClick();
  EXPECT_TRUE(abiertas_.isEmpty());
  driver_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("¿Abrir la oferta"));
  form_->ListView1_DblClick();
  form_->ListView1->setCurrentItem(form_->ListView1->topLevelItem(1));
  driver_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("no es una página web"));
  form_->ListView1_DblClick();
  driver_->Type(QStringLiteral("txtFields(1)"), QStringLiteral(" Vino & soda  tinto "));
  form_->CmdGoogle_Click();
  ASSERT_EQ(abiertas_.size(), 2);
  EXPECT_EQ(abiertas_[0], QStringLiteral("https://tienda.example/oferta?id=1"));
  EXPECT_EQ(abiertas_[1], QStringLiteral("https://www.google.com/search?q=Vino+%26+soda++tinto"));
}

TEST_F(FrmArtAltaBase, ElPrecioDeUnaOfertaLlevaElSeparadorDecimalRegional) {
  abre();
  const struct {
    vb::Regional regional;
    const char* esperado;
  } casos[] = {{vb::Regional::spanish(), "$ 1234,50"},
               {vb::Regional::spanishWithPoint(), "$ 1234.50"}};
  for (const auto& c : casos) {
    vb::ScopedRegional ambito(c.regional);
    form_->AddGetPriceListItem(QStringLiteral("Tienda"), QDate(2024, 3, 5), 1234.5, 1, true,
                               QString());
    EXPECT_EQ(form_->ListView1->topLevelItem(form_->ListView1->topLevelItemCount() - 1)->text(2),
              QString::fromUtf8(c.esperado));
  }
}

TEST_F(FrmArtAltaBase, ModoControlDePrecioVuelveAlCodigo) {
  FormDriver& d = abre();
  form_->ChkControlPrecios->SetValue(1);
  d.Focus(QStringLiteral("txtFields(7)"));
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(8)"));
}

}  // namespace

namespace {

// The pasted picture's working file stays in the picture folder whatever the code holds, and
// holds the JPEG its name says.
TEST_F(FrmArtAltaBase, LaImagenPegadaQuedaEnLaCarpetaDeImagenes) {
  fijaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("imagenes"));
  QDir(dir_.path()).mkpath(QStringLiteral("imagenes"));
  QImage foto(30, 20, QImage::Format_RGB32);
  foto.fill(Qt::red);
  QApplication::clipboard()->setImage(foto);
  FormDriver& d = abre();
  form_->txtFields(0)->SetText(QStringLiteral("../../a.b"));
  d.Click(QStringLiteral("CmdPegar"));
  const QString ruta = form_->Box(QStringLiteral("RutaImagen"))->Text();
  EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(dir_.filePath("imagenes")).absolutePath());
  EXPECT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
  EXPECT_TRUE(QFileInfo(ruta).fileName().endsWith(QStringLiteral(".jpg")));
  QFile archivo(ruta);
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  EXPECT_EQ(imaging::PictureFormatOf(archivo.readAll()), QStringLiteral("jpeg"));
  EXPECT_FALSE(form_->imglogo->Picture().isNull());
  EXPECT_FALSE(form_->PicLogo->Picture().isNull());
  d.Click(QStringLiteral("CmdQuitar1"));
  EXPECT_TRUE(form_->Box(QStringLiteral("RutaImagen"))->Text().isEmpty());
  EXPECT_TRUE(form_->imglogo->Picture().isNull());
}

}  // namespace

namespace {

// "Buscar" picks the picture with the form's own file dialog: first in the user's documents
// folder (not where the program was started), then in the folder of the last choice.
TEST_F(FrmArtAltaBase, BuscarEligeLaImagenConElDialogoDelFormulario) {
  QImage foto(30, 20, QImage::Format_RGB32);
  foto.fill(Qt::blue);
  const QString archivo = dir_.filePath(QStringLiteral("foto.png"));
  ASSERT_TRUE(foto.save(archivo));
  QStringList carpetas;
  printing::DialogoArchivo::SetEjecutor([&](QFileDialog& q) {
    carpetas << q.directory().absolutePath();
    EXPECT_EQ(q.windowTitle(), QStringLiteral("Buscar Archivos"));
    q.selectFile(archivo);
    return true;
  });
  FormDriver& d = abre();
  d.Click(QStringLiteral("CmdBuscar1"));
  d.Click(QStringLiteral("CmdBuscar1"));
  printing::DialogoArchivo::SetEjecutor({});
  EXPECT_EQ(carpetas, QStringList({QDir(printing::CarpetaDocumentos()).absolutePath(),
                                   QDir(dir_.path()).absolutePath()}));
  EXPECT_EQ(form_->Box(QStringLiteral("RutaImagen"))->Text(), archivo);
  EXPECT_FALSE(form_->imglogo->Picture().isNull());
}

}  // namespace
