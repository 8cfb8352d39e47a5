// The quick creation filled from the product-information services, offscreen against a real
// HTTP server on 127.0.0.1: a barcode typed in a voucher line opens the form, the service
// fills it, and the article is saved with the downloaded picture and its five thumbnails.
// The form's lookups on their own: found data, the master data's codes, failures shown.

#include "articles/create/AltaRapida.h"
#include "articles/create/FrmArtAlta.h"
#include "articles/create/InformacionProductoWeb.h"
#include "articles/create/tests/BaseAlta.h"
#include "articles/create/tests/FormularioAbierto.h"
#include "data/DB_Dll.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "services/tests/ServicioPeer.h"
#include "session/ModSesion.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

const char* const kBarra = "7791234567890";

// The picture name climbs out of its folder on purpose, to show that it is not used as a path. The
// mixed-case texts let the tests see the change to capitals, and the single price stands for one
// row in the list.
const char* const kProducto = R"({"data":{"description":"Yerba Mate 1kg",
"imageLinkToDownload":"x","imageName":"../../../fuera.png","descriptionBrand":"Rosamonte",
"descriptionUnitOfMeasurement":"Paquete","prices":[{"commerce":"Super Uno",
"priceDate":"2025-03-14T10:22:00","isAvailable":true,"availableQuantity":7,
"currentPrice":1234.5,"url":"https://super.uno/yerba"}]}})";

class VentanaConAlta : public VentanaPrueba {
 public:
  using VentanaPrueba::VentanaPrueba;
  // Connects the validator's request for a new article to the real form.
  QString AltaArticulo(const QString& codigo) override { return AltaArticuloRapida(codigo); }
};

// Runs the real InformacionProductoWeb against a local server that plays every service. Tests
// either go through the voucher line, where the quick creation opens its own form, or call
// servicio_ directly on the form made by form().
class AltaDesdeServicio : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    ASSERT_TRUE(peer_.ready());
    ReiniciaGlobalesSesion();
    abreBaseDemo();
    gCantidadDecimales = QStringLiteral("2");
    // The server hands over the settings that point to it, and they are stored through fijaCfg.
    // This needs the open demo base.
    peer_.configuraAlta([this](const QString& k, const QString& v) { fijaCfg(k, v); });
    // The former value is kept for TearDown. Temp then points to a folder of this test, which is
    // where the downloaded picture is expected.
    temp_ = qgetenv("Temp");
    qputenv("Temp", descargas_.path().toUtf8());
    ejecuta("DELETE FROM V_MA_PRECIOSCAB WHERE IDLISTA = '   1'");
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE) VALUES ('   1', 'Minorista')");
    QDir(dir_.path()).mkpath(QStringLiteral("imagenes"));
    // Takes over the server's time limits in place of the default ones.
    servicio_.opciones = peer_.servicio().opciones;
    InstalaInformacionProducto(&servicio_);
    // Every test starts with data and picture for this barcode; master-data answers are added by
    // the tests that need them.
    peer_.pon(QStringLiteral("ProductInfo"), QString::fromLatin1(kBarra), kProducto);
    peer_.pon(QStringLiteral("ProductImage"), QString::fromLatin1(kBarra),
              ServicioPeer::imagen("PNG", Qt::darkGreen));
  }
  void TearDown() override {
    // servicio_ is a member of the fixture, so its pointer is withdrawn before the fixture is
    // destroyed.
    InstalaInformacionProducto(nullptr);
    form_.reset();
    LiberaAltaArticuloRapida();
    // These settings live in the environment of the process and would otherwise reach the next
    // test.
    qunsetenv("ORVOLAN_WS_PRODUCTINFO_API_KEY");
    qunsetenv("ORVOLAN_URL_IMAGENES_UPC");
    // qgetenv gives a null array for a variable that did not exist; it is then removed again
    // instead of being left set but empty.
    if (temp_.isNull())
      qunsetenv("Temp");
    else
      qputenv("Temp", temp_);
    ReiniciaGlobalesSesion();
    BaseDatosPrueba::TearDown();
  }
  void enElFormulario(std::function<void(forms::testing::FormDriver&, FrmArtAlta&)> quien) {
    EnElFormulario(std::move(quien), abierto_);
  }
  // Builds a fresh form, which form_ owns until TearDown or the next call; a reference from an
  // earlier call is then dangling.
  FrmArtAlta& form() {
    form_ = std::make_unique<FrmArtAlta>();
    form_->show();
    return *form_;
  }
  // Needs a call to form() first, as form_ is null until then.
  QString proceso() const { return form_->LblProceso->Caption(); }

  ServicioPeer peer_;
  QTemporaryDir descargas_;
  QByteArray temp_;
  InformacionProductoWeb servicio_;
  std::unique_ptr<FrmArtAlta> form_;
  stock::Grilla grilla_;
  VentanaConAlta ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
  bool abierto_ = false;
};

TEST_F(AltaDesdeServicio, ElServicioLlenaElAltaYSeGrabaConSuImagen) {
  // The master data does not describe it: the product-information service does.
  peer_.pon(QStringLiteral("maestro"), QString::fromLatin1(kBarra), R"({"descripcion":"  "})");
  grilla_.SetCols(120);
  grilla_.SetRows(2);
  grilla_.SetFixedRows(1);
  grilla_.SetCurrentCell(1, 0);
  ventana_.tipo = QStringLiteral("SI");
  QString descripcion, marca, rutaImagen;
  int ofertas = 0;
  enElFormulario([&](forms::testing::FormDriver& d, FrmArtAlta& f) {
    // Enter on the barcode starts the lookup. The master data answers with a blank description, so
    // the product service fills the form.
    d.Type(QStringLiteral("txtFields(8)"), QStringLiteral("\r"));
    descripcion = f.Box(QStringLiteral("Descripcion"))->Text();
    EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(2)"));  // described: the price comes next
    // The brand is read from the description box, where LlenaCampos writes it. The values are
    // copied out here because the form is gone when they are compared.
    marca = f.TxtDesc.ByDataField(QStringLiteral("idTipo"))->Text();
    rutaImagen = f.Box(QStringLiteral("RutaImagen"))->Text();
    ofertas = f.ListView1->topLevelItemCount();
    EXPECT_FALSE(f.PicLogo->Picture().isNull());
    d.Type(QStringLiteral("txtFields(7)"), QStringLiteral("100\r"));
    d.Type(QStringLiteral("txtFields(10)"), QStringLiteral("30\r"));
    d.Press(113);
  });
  EXPECT_TRUE(
      validador_.CampoValida(QStringLiteral("IdArticulo"), QString::fromLatin1(kBarra), true))
      << validador_.Mensaje().toStdString();
  ASSERT_TRUE(abierto_);
  EXPECT_EQ(descripcion, QStringLiteral("YERBA MATE 1KG"));
  EXPECT_EQ(marca, QStringLiteral("ROSAMONTE"));
  EXPECT_EQ(ofertas, 1);
  // Filed under the barcode in the download folder, whatever name the service gave.
  EXPECT_EQ(rutaImagen, QDir(descargas_.path()).filePath(QString::fromLatin1(kBarra) + ".jpg"));
  // This is where the file would land if the service's name were joined to the download folder.
  EXPECT_FALSE(QFileInfo::exists(QDir(descargas_.path()).filePath("../../../fuera.jpg")));
  const QString codigo =
      valor("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'YERBA MATE 1KG'")
          .toString()
          .trimmed();
  ASSERT_FALSE(codigo.isEmpty());
  EXPECT_EQ(grilla_.TextMatrix(1, 0), codigo);
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath("imagenes/" + codigo + ".jpg")));
  // One thumbnail folder per size, thumbs0 to thumbs4.
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(QFileInfo::exists(
        dir_.filePath(QStringLiteral("imagenes/thumbs%1/").arg(i) + codigo + ".bmp")))
        << i;
}

TEST_F(AltaDesdeServicio, LosDatosMaestrosDanLosCodigosYLasOfertas) {
  // Here the answer is a list with one object, while the test above sends a bare object: both
  // forms have to be understood.
  peer_.pon(QStringLiteral("maestro"), QString::fromLatin1(kBarra),
            R"([{"descripcion":"Yerba Vieja","descRubro":"Almacen","descMarca":"Marca Nueva",
"descFamilia":"","descUnidad":"Paquete"}])");
  FrmArtAlta& f = form();
  // The master data's description comes back as sent, not in capitals.
  EXPECT_EQ(servicio_.ObtenerDescMaestra(f, QString::fromLatin1(kBarra)),
            QStringLiteral("Yerba Vieja"));
  const QString marca = f.Box(QStringLiteral("idTipo"))->Text();
  EXPECT_FALSE(marca.trimmed().isEmpty());
  // The code in the box must lead back to the brand's name in the table, which shows that it is a
  // real code and not the name itself.
  EXPECT_EQ(
      valor("SELECT DESCRIPCION FROM V_TA_TipoArticulo WHERE IdTipo = '" + marca + "'").toString(),
      QStringLiteral("Marca Nueva"));
  EXPECT_EQ(f.lblDesc.ByDataField(QStringLiteral("idTipo"))->Caption(),
            QStringLiteral("Marca Nueva"));
  // List only: the fields stay as the master data left them, the offers are listed.
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 1);
  // The second column shows the day only: 2025-03-14T10:22:00 becomes 14/03/25.
  EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), QStringLiteral("14/03/25"));
  // A full fill would have written ROSAMONTE in this box; empty, it shows that LlenaCampos did not
  // run.
  EXPECT_TRUE(f.TxtDesc.ByDataField(QStringLiteral("idTipo"))->Text().isEmpty());
}

TEST_F(AltaDesdeServicio, LoQueNoSeEncuentraSeInforma) {
  FrmArtAlta& f = form();
  const QString prefijo = QStringLiteral(
      "No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: "
      "\r\n\r\n");
  // The server has nothing under 999 and answers 404, which has to reach the label behind the
  // fixed text.
  EXPECT_EQ(servicio_.ObtenerDescMaestra2025(f, QStringLiteral("999"), false), QString());
  EXPECT_EQ(proceso(), prefijo + QStringLiteral("HTTP Status = 404"));
  // The master data answers nothing: no product lookup at all.
  peer_.pon(QStringLiteral("maestro"), QStringLiteral("555"), "");
  EXPECT_EQ(servicio_.ObtenerDescMaestra(f, QStringLiteral("555")), QString());
  EXPECT_EQ(proceso(),
            QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
  // The master data cannot be reached: the product-information service fills the form.
  fijaCfg(QStringLiteral("WSArticulos"), QStringLiteral("http://127.0.0.1:1/maestro/"));
  // Nothing is expected to listen on port 1, so the master data gives SinConexion and the result
  // is the product service's text, in capitals.
  EXPECT_EQ(servicio_.ObtenerDescMaestra(f, QString::fromLatin1(kBarra)),
            QStringLiteral("YERBA MATE 1KG"));
  // Without a key nothing is asked, and no key is ever shown.
  qunsetenv("ORVOLAN_WS_PRODUCTINFO_API_KEY");
  // Servicio reads the key on each call, so removing the variable takes effect at once.
  EXPECT_EQ(servicio_.ObtenerDescMaestra2025(f, QString::fromLatin1(kBarra), false), QString());
  EXPECT_TRUE(proceso().contains(QStringLiteral("WS_PRODUCTINFO_API_KEY")));
  EXPECT_FALSE(proceso().contains(QString::fromLatin1(kClavePrueba)));
}

TEST_F(AltaDesdeServicio, LaImagenPorCodigoMuestraSoloUnaImagenReal) {
  peer_.pon(QStringLiteral("UPC"), QStringLiteral("111.png"), ServicioPeer::imagen("PNG"));
  peer_.pon(QStringLiteral("UPC"), QStringLiteral("222.png"), "no soy una imagen");
  FrmArtAlta& f = form();
  // The spaces must be trimmed, or the server would not be asked for 111.png.
  f.Box(QStringLiteral("Codigo"))->SetText(QStringLiteral(" 111 "));
  servicio_.DescargarImagen(f);
  EXPECT_EQ(f.lblMensaje->Caption(), QStringLiteral("Imagen descargada con exito..."));
  EXPECT_FALSE(f.PicLogo->Picture().isNull());
  // Cleared so that a null picture further down proves that nothing new was shown, and not that
  // the first picture was replaced.
  f.PicLogo->SetPicture(QImage());
  f.Box(QStringLiteral("Codigo"))->SetText(QStringLiteral("222"));
  servicio_.DescargarImagen(f);
  EXPECT_EQ(f.lblMensaje->Caption(), QStringLiteral("No se encontro la imagen para el Codigo 222"));
  EXPECT_TRUE(f.PicLogo->Picture().isNull());
  // A plain address is refused, though that server holds the picture.
  qputenv("ORVOLAN_URL_IMAGENES_UPC", (peer_.base() + QStringLiteral("/files")).toUtf8());
  f.Box(QStringLiteral("Codigo"))->SetText(QStringLiteral("111"));
  // The setting is read again on each call, so the changed address applies here. It is refused
  // before any request.
  servicio_.DescargarImagen(f);
  EXPECT_TRUE(f.lblMensaje->Caption().startsWith(
      QStringLiteral("Las imágenes solo se descargan de una dirección https://")))
      << f.lblMensaje->Caption().toStdString();
  EXPECT_TRUE(f.PicLogo->Picture().isNull());
}

}  // namespace
