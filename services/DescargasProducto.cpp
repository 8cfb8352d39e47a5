/*
 * Downloads product pictures, shop icons and barcode pictures, and prepares the folder and the
 * addresses they need. The two file downloads build their address and share Descarga, which
 * insists on https, makes the request and passes the bytes to GuardaImagenVerificada for checking
 * and saving. DescargaImagenCodigo applies the same checks but returns the picture in memory and
 * writes no file. Reasons for failure come back as text in the caller's error parameter.
 */
#include "services/DescargasProducto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "data/Dll_Entorno.h"
#include "platform/imaging/Picture.h"
#include "platform/imaging/PictureCheck.h"
#include "platform/net/UrlEscape.h"
#include "platform/vb/RuntimeError.h"

namespace {

bool Descarga(const ServicioProducto& s, const QString& url, const QString& filename,
              QString& errMessage) {
  // The address is checked before the request, so the key in s.apiKey is not sent to a plain http
  // address.
  if (!DireccionImagenSegura(url, errMessage)) return false;
  // The cap is one byte above the picture limit, so a body of exactly kMaxPictureBytes still fits
  // under it.
  const RespuestaWeb r = GetWeb(url, s.apiKey, s.opciones, imaging::kMaxPictureBytes + 1);
  if (r.status == 0) {
    errMessage = r.error;
    return false;
  }
  if (r.status != 200) {
    errMessage = QStringLiteral("HTTP Status: ") + QString::number(r.status);
    return false;
  }
  return GuardaImagenVerificada(r.body, filename, errMessage);
}

}  // namespace

bool GuardaImagenVerificada(const QByteArray& bytes, const QString& path, QString& error) {
  const imaging::PictureCheck check = imaging::CheckPicture(bytes);
  if (!check.ok) {
    error = check.message;
    return false;
  }
  // QSaveFile writes to a temporary file and replaces path only in commit. If opening, writing or
  // committing fails, the temporary is dropped and an earlier picture at path remains.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    error = QStringLiteral("No se pudo grabar la imagen en ") + path;
    return false;
  }
  return true;
}

bool DownloadProductImage(const ServicioProducto& servicio, const QString& barcode,
                          const QString& filename, QString& errMessage, bool formato) {
  if (!CodigoValido(barcode)) {
    errMessage = QString::fromUtf8(kCodigoNoValido);
    return false;
  }
  QString url = servicio.url + QStringLiteral("/ProductImage/") + CodigoEnDireccion(barcode);
  // The query is added after the barcode was escaped; escaping it too would turn its "?" into part
  // of the path.
  if (formato) url += QStringLiteral("?format=JPG");
  return Descarga(servicio, url, filename, errMessage);
}

bool DownloadCommerceFavIcon(const ServicioProducto& servicio, const QString& commerce,
                             const QString& filename, QString& errMessage, bool formato) {
  errMessage.clear();
  // Unlike a barcode, a shop name has no fixed alphabet, so it skips CodigoValido and relies on
  // URLEncode below.
  QString url = servicio.url + QStringLiteral("/CommerceFavIcon/") + commerce;
  if (formato) url += QStringLiteral("?format=ICO");
  try {
    url = URLEncode(url, true);
  } catch (const vb::RuntimeError& e) {
    errMessage = e.Description;
    return false;
  }
  return Descarga(servicio, url, filename, errMessage);
}

bool TryGetFavIconCommerce(const ServicioProducto& servicio, const QString& commerce,
                           const QString& iconFile) {
  // A file already there counts as the icon without being opened or refreshed; delete it to force
  // a new download.
  if (QFileInfo::exists(iconFile)) return true;
  QString descartado;
  return DownloadCommerceFavIcon(servicio, commerce, iconFile, descartado);
}

QString ObtieneCarpetaDescarga() {
  // On Windows both names reach the same variable; where names are case-sensitive, "Temp" goes
  // first. The value is returned as it is, without checking that the folder exists.
  for (const char* nombre : {"Temp", "TEMP"}) {
    const QString t = qEnvironmentVariable(nombre);
    if (!t.isEmpty()) return t;
  }
  QString app = CarpetaAplicacion();
  if (!app.endsWith(QLatin1Char('/')) && !app.endsWith(QLatin1Char('\\'))) app += QLatin1Char('/');
  const QString carpeta = app + QStringLiteral(".temp");
  if (!QDir().mkpath(carpeta)) return QString();
  return carpeta;
}

QString URLEncode(const QString& text, bool flag) {
  QString r = net::UrlEscape(text, QStringLiteral("URLUtility.URLEncode"));
  if (flag) {
    // The order matters: real pluses are escaped before blanks become "+". The other way round,
    // the pluses made from blanks would turn into "%2B" as well.
    r.replace(QLatin1Char('+'), QStringLiteral("%2B"));
    r.replace(QLatin1Char(' '), QLatin1Char('+'));
  }
  return r;
}

QString URLDecode(const QString& text, bool flag) {
  QString t = text;
  // Done before unescaping, so that only a literal "+" becomes a blank: "a+b%2Bc" gives "a b+c".
  if (flag) t.replace(QLatin1Char('+'), QLatin1Char(' '));
  return net::UrlUnescape(t);
}

QImage DescargaImagenCodigo(const QString& base, const QString& barcode,
                            const net::Options& opciones, QString& error) {
  error.clear();
  if (!DireccionImagenSegura(base, error)) return QImage();
  if (!CodigoValido(barcode)) {
    error = QString::fromUtf8(kCodigoNoValido);
    return QImage();
  }
  const RespuestaWeb r =
      GetWeb(base + QStringLiteral("/UPC/") + CodigoEnDireccion(barcode) + QStringLiteral(".png"),
             QString(), opciones, imaging::kMaxPictureBytes + 1);
  if (r.status != 200) {
    error = r.status == 0 ? r.error : QStringLiteral("HTTP Status: ") + QString::number(r.status);
    return QImage();
  }
  const imaging::PictureCheck check = imaging::CheckPicture(r.body);
  if (!check.ok) {
    error = check.message;
    return QImage();
  }
  // Passing the check does not ensure that the picture decodes, so a null image gets its own
  // message.
  const QImage img = imaging::LoadPicture(r.body);
  if (img.isNull()) error = QStringLiteral("La imagen descargada no se pudo leer.");
  return img;
}
