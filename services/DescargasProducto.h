#pragma once
// The pictures of the product-information service (a product's, a shop's icon), the picture
// of a barcode from an image host, the download folder and the address escaping. Every
// download is checked as a real picture under the size cap and written whole or not at all.

#include <QImage>
#include <QString>

#include "services/ServicioWeb.h"

// The product picture of barcode into filename, from an https service only. False, with the
// reason in errMessage ("HTTP Status: 404", a refused barcode or address, not a picture...),
// leaves filename as it was.
bool DownloadProductImage(const ServicioProducto& servicio, const QString& barcode,
                          const QString& filename, QString& errMessage, bool formato = true);
// The icon of a shop, from an https service only; the shop name is escaped with the whole
// address.
bool DownloadCommerceFavIcon(const ServicioProducto& servicio, const QString& commerce,
                             const QString& filename, QString& errMessage, bool formato = true);
// True when iconFile is already there, else the download.
bool TryGetFavIconCommerce(const ServicioProducto& servicio, const QString& commerce,
                           const QString& iconFile);

// Temp (or TEMP) of the environment as it is, else ".temp" under the program folder, made
// when missing. Empty when it could not be made.
QString ObtieneCarpetaDescarga();

// The Windows escaping of an address (the part before "?" or "#"); with flag, "+" becomes
// "%2B" and then each blank "+". Raises "URL parameter too long" above 2048 characters.
QString URLEncode(const QString& text, bool flag);
QString URLDecode(const QString& text, bool flag);

// The picture of a barcode from the image host (base + "/UPC/" + barcode + ".png"), an
// https address only. A null image, with the reason in error, when there is none.
QImage DescargaImagenCodigo(const QString& base, const QString& barcode,
                            const net::Options& opciones, QString& error);

// bytes written to path whole (a temporary file renamed over it) after the picture check.
bool GuardaImagenVerificada(const QByteArray& bytes, const QString& path, QString& error);
