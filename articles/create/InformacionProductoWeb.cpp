/*
 * Looks up a barcode through web services and fills the article form with the answer.
 * ObtenerDescMaestra asks the master-data service first and then goes on to
 * ObtenerDescMaestra2025: for prices and picture only when the master data describes the article,
 * for the whole form when there is no connection or the description is blank. The product answer
 * is kept in ultimo, which feeds the fields and the price list, and the reason of a failure in
 * ErrMessage. DescargarImagen is a separate path with its own host and uses neither of them.
 */
#include "articles/create/InformacionProductoWeb.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include "articles/create/ElCodigo.h"
#include "articles/create/FrmArtAlta.h"
#include "data/AjustesInstalacion.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/imaging/PictureCheck.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "services/ClienteMaestro.h"
#include "services/DescargasProducto.h"
#include "session/ModConfiguracion.h"

// The header's extern declarations give these constants external linkage; without that include a
// const at namespace scope would be private to this file.
const char* const kDireccionProductoPorDefecto = "https://productinfo.orvolan.com:5712/api/v1";
const char* const kAjusteClaveProducto = "WS_PRODUCTINFO_API_KEY";
const char* const kAjusteImagenesCodigo = "URL_IMAGENES_UPC";

namespace {

const char* const kNoExiste = "Actualmente el codigo informado no existe en la base maestra";

void Estado(forms::Label* l, const QString& texto, const char* fondo) {
  l->setStyleSheet(QStringLiteral("background:%1;").arg(QLatin1String(fondo)));
  l->SetCaption(texto);
  // Draws at once instead of waiting for the event loop, so that a notice is on screen before the
  // request that follows it.
  l->repaint();
}

// Accepts null so that the result of Box or ByDataField can be passed on directly: a field that is
// not found is skipped.
void PonTexto(forms::TextBox* t, const QString& texto) {
  if (t) t->SetText(texto);
}
QString Texto(const forms::TextBox* t) { return t ? t->Text() : QString(); }

// The form's own picture check would ask the operator: a file is shown only once checked.
bool MuestraArchivo(FrmArtAlta& form, const QString& archivo) {
  if (!imaging::CheckPictureFile(archivo).ok) return false;
  form.AsignarFoto(archivo);
  PonTexto(form.Box(QStringLiteral("RutaImagen")), QFileInfo(archivo).absoluteFilePath());
  return true;
}

}  // namespace

ServicioProducto InformacionProductoWeb::Servicio() const {
  ServicioProducto s;
  s.url = Cfg(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
  if (s.url.isEmpty()) s.url = QString::fromLatin1(kDireccionProductoPorDefecto);
  while (s.url.endsWith(QLatin1Char('/'))) s.url.chop(1);
  s.apiKey = Cfg(QString::fromLatin1(kAjusteClaveProducto)).trimmed();
  if (s.apiKey.isEmpty()) s.apiKey = AjusteInstalacion(QString::fromLatin1(kAjusteClaveProducto));
  s.opciones = opciones;
  return s;
}

// The returned text is pDescription, which only LlenaCampos fills: with llenarlist true the result
// is empty even when the lookup succeeds.
QString InformacionProductoWeb::ObtenerDescMaestra2025(FrmArtAlta& form, const QString& codigo,
                                                       bool llenarlist) {
  if (!llenarlist) {
    // The reset comes first and the barcode is put back after it.
    form.Inicializa();
    form.txtFields(8)->SetText(codigo);
  }
  form.Label9->setProperty("Tag", codigo);
  form.ListView1->clear();
  form.LblProceso->SetCaption(QString());
  // Emptied before the request, so a failed lookup cannot leave the previous article's data in
  // these members.
  pDescription.clear(), pDescriptionBrand.clear(), pDescriptionUnitOfMeasurement.clear();
  pImageLinkToDownload.clear(), pImageName.clear();
  Estado(form.LblProceso, QStringLiteral("Consultando Base Maestra..."), "yellow");
  const ServicioProducto s = Servicio();
  ErrMessage.clear();
  bool ok = false;
  // Without a key no request is made. ok stays false and the message, which names the setting,
  // takes the same path as a failed request.
  if (s.apiKey.isEmpty())
    ErrMessage = QStringLiteral("Falta la clave del servicio (ajuste ") +
                 QString::fromLatin1(kAjusteClaveProducto) + QStringLiteral(")");
  else
    ok = GetProductInfo(s, codigo.trimmed(), ultimo, ErrMessage);
  if (!ok) {
    form.LblProceso->setVisible(true);
    Estado(form.LblProceso,
           QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el "
                          "siguiente error: \r\n\r\n") +
               SinConsulta(ErrMessage),
           "yellow");
    // After a failure ultimo may not belong to this barcode, so the method leaves before anything
    // reads it.
    return QString();
  }
  if (!llenarlist) LlenaCampos(form);
  // The check box decides only about the picture here; fields and prices are filled without it.
  if (form.ChkBaseMaestra->Value() == 1) MuestraImagen(form, codigo.trimmed(), llenarlist);
  for (const ProductPrice& p : ultimo.Prices)
    form.AddGetPriceListItem(p.commerce, p.priceDate, p.currentPrice.toDouble(),
                             p.availableQuantity, p.isAvailable, p.url);
  return pDescription;
}

// The texts go in as capitals, "Yerba Mate 1kg" as "YERBA MATE 1KG", and are read back from the
// boxes, so the members hold what the form holds. Without a description box pDescription stays
// empty, and the caller takes that as nothing found.
void InformacionProductoWeb::LlenaCampos(FrmArtAlta& form) {
  forms::TextBox* desc = form.Box(QStringLiteral("Descripcion"));
  // Brand and unit arrive as names and go into the description boxes; ObtenerDescMaestra instead
  // looks up codes for the code boxes.
  forms::TextBox* marca = form.TxtDesc.ByDataField(QStringLiteral("idtipo"));
  forms::TextBox* unidad = form.TxtDesc.ByDataField(QStringLiteral("IdUnidad"));
  PonTexto(desc, ultimo.Description.toUpper());
  PonTexto(marca, ultimo.DescriptionBrand.toUpper());
  PonTexto(unidad, ultimo.DescriptionUnitOfMeasurement.toUpper());
  pDescription = Texto(desc);
  pDescriptionBrand = Texto(marca);
  pDescriptionUnitOfMeasurement = Texto(unidad);
  pImageLinkToDownload = ultimo.ImageLinkToDownload;
  pImageName = ultimo.ImageName;
}

// The picture is filed under the barcode, never under a name the service sends, in the
// cache folder when it exists, else the download folder; a good file on disk is reused.
void InformacionProductoWeb::MuestraImagen(FrmArtAlta& form, const QString& codigo,
                                           bool llenarlist) {
  QString carpeta;
  const QString cache = Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed();
  // The cache folder serves the full fill only; a list-only call goes straight to the download
  // folder.
  if (!llenarlist && !cache.isEmpty() && QFileInfo(cache).isDir()) carpeta = cache;
  if (carpeta.isEmpty()) carpeta = ObtieneCarpetaDescarga();
  // The code becomes a file name below, so one that CodigoValido rejects ends here.
  if (carpeta.isEmpty() || !CodigoValido(codigo)) return;
  const QString archivo = QDir(carpeta).filePath(codigo + QStringLiteral(".jpg"));
  if (MuestraArchivo(form, archivo)) return;
  QString err;
  // The new file passes the same check before it is shown. A failed download is only noted in
  // ErrMessage; the data already on the form stays.
  if (DownloadProductImage(Servicio(), codigo, archivo, err))
    MuestraArchivo(form, archivo);
  else
    ErrMessage = err;
}

QString InformacionProductoWeb::ObtenerDescMaestra(FrmArtAlta& form, const QString& codigo) {
  // With the box unchecked no service is asked at all.
  if (form.ChkBaseMaestra->Value() != 1) {
    Estado(form.LblProceso, QStringLiteral("Consultando Base Maestra DESACTIVADA..."), "yellow");
    return QString();
  }
  Estado(form.LblProceso, QStringLiteral("Consultando Base Maestra..."), "yellow");
  const QString direccion = Cfg(QStringLiteral("WSArticulos")).trimmed();
  if (direccion.isEmpty()) {
    form.LblProceso->SetCaption(
        QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                       "Configuracion del Sistema, Solapa Articulos"));
    return QString();
  }
  const QString c = codigo.trimmed();
  if (c.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"),
                    dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
    return QString();
  }
  if (!CodigoValido(c)) {
    Estado(form.LblProceso, QString::fromUtf8(kCodigoNoValido), "white");
    return QString();
  }
  // Written before the request, so it is what remains on the label if the step below ends without
  // an answer; the other outcomes replace it.
  form.LblProceso->SetCaption(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));
  DatosMaestro d;
  ResultadoMaestro r = ResultadoMaestro::Fallo;
  // A Fallo is raised as a runtime error so that it is reported through InformaError. SinConexion
  // is not raised: it is handled below by turning to the product service.
  const bool leido = vb::RunStep(
      [&] {
        QString err;
        r = ConsultaMaestro(direccion, c, opciones, d, err);
        if (r == ResultadoMaestro::Fallo) vb::Raise(vb::vbErrInvalidCall, SinConsulta(err));
      },
      [&](int) {
        return vb::AnswerOfBox(
            InformaError(ErrorActual(), 18, QStringLiteral("ObtenerDescMaestra")));
      });
  if (!leido) return QString();
  if (r == ResultadoMaestro::SinConexion) return ObtenerDescMaestra2025(form, c, false);
  // A description of spaces only counts as none and goes on to the product lookup below.
  if (!d.respuestaVacia && !d.descripcion.trimmed().isEmpty()) {
    struct {
      const char *tabla, *campo;
      QString nombre;
    } codigos[] = {{"v_ta_rubros", "idRubro", d.descRubro},
                   {"V_TA_TipoArticulo", "idTipo", d.descMarca},
                   {"v_ta_unidad", "idUnidad", d.descUnidad}};
    for (auto& k : codigos) {
      // Copied before the call, so the label gets the name as the service sent it, whatever
      // ElCodigo does with its argument.
      const QString nombre = k.nombre;
      const QString cod = ElCodigo(QString::fromLatin1(k.tabla), k.nombre);
      PonTexto(form.Box(QString::fromLatin1(k.campo)), cod);
      if (forms::Label* l = form.lblDesc.ByDataField(QString::fromLatin1(k.campo)))
        l->SetCaption(nombre);
    }
    Estado(form.LblProceso, QStringLiteral("Encontrado..."), "#00ff00");
    // With true the form is not reset, so the codes just set survive. The result is ignored
    // because it is empty in this mode; the master data's own description is returned.
    ObtenerDescMaestra2025(form, c, true);
    return d.descripcion;
  }
  // An empty answer skips the product lookup and ends as not existing, while an answer with a
  // blank description, such as "  ", gets a second chance here.
  if (!d.respuestaVacia) {
    // The product-information service may know what the master data does not.
    const QString encontrado = ObtenerDescMaestra2025(form, c, false);
    if (!encontrado.isEmpty()) {
      Estado(form.LblProceso, QStringLiteral("Encontrado..."), "#00ff00");
      return encontrado;
    }
  }
  Estado(form.LblProceso, QString::fromLatin1(kNoExiste), "white");
  return QString();
}

void InformacionProductoWeb::DescargarImagen(FrmArtAlta& form) {
  form.lblMensaje->SetCaption(QStringLiteral("Descargando imagen..."));
  forms::TextBox* campo = form.Box(QStringLiteral("Codigo"));
  QString codigo = Texto(campo);
  if (codigo.trimmed().isEmpty())
    codigo = dialogs::InputBox(QStringLiteral("Ingrese el codigo de barras"),
                               QStringLiteral("Codigo de Barra"));
  codigo = codigo.trimmed();
  if (codigo.isEmpty()) {
    form.lblMensaje->SetCaption(
        QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
    return;
  }
  // Puts back the trimmed code, " 111 " as "111", or the one just typed in the dialog.
  PonTexto(campo, codigo);
  const QString host = AjusteInstalacion(QString::fromLatin1(kAjusteImagenesCodigo)).trimmed();
  if (host.isEmpty()) {
    form.lblMensaje->SetCaption(QString::fromUtf8(kBusquedaNoConfigurada));
    return;
  }
  QString err;
  // The host is checked before any request, and err already carries the text for the operator.
  if (!DireccionImagenSegura(host, err)) {
    form.lblMensaje->SetCaption(err);
    return;
  }
  // Qt stacks override cursors, so this call needs exactly one restore: keep returns out of the
  // lines between the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  form.lblMensaje->SetCaption(QStringLiteral("Descargando imagen..."));
  form.lblMensaje->repaint();
  const QImage img = DescargaImagenCodigo(host, codigo, opciones, err);
  QApplication::restoreOverrideCursor();
  // A null image is the one sign of failure, also for a file that is no picture; the operator gets
  // the same text for each cause.
  if (img.isNull()) {
    form.lblMensaje->SetCaption(QStringLiteral("No se encontro la imagen para el Codigo ") +
                                codigo);
    return;
  }
  form.lblMensaje->SetCaption(QStringLiteral("Imagen descargada con exito..."));
  form.Escalar_Imagen(img, form.PicLogo);
}

void InstalaInformacionProductoWeb() {
  // Static because only its address is registered: the object must outlive the form's use of it. A
  // second call installs the same object again.
  static InformacionProductoWeb servicio;
  InstalaInformacionProducto(&servicio);
}
