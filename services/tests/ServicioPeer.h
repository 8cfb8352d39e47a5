#pragma once
// The product-information services of the tests: HTTP peers on 127.0.0.1 answering from
// a folder (files/<Kind>/<name>), wanting the key in the "ApiKey" header. Pictures come only
// over https, so the service is reached over https, on a peer with the tests' certificate that
// the installation trusts while this object lives; a plain peer serves the same folder.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/net/TrustStore.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "services/ServicioWeb.h"

inline const char* const kClavePrueba = "clave-de-prueba-123";

class ServicioPeer {
 public:
  ServicioPeer()
      : peer_(QStringLiteral("http_peer.py"), configuracion(false)),
        seguro_(QStringLiteral("http_peer.py"), configuracion(true)) {
    for (const char* k : {"ProductInfo", "ProductImage", "CommerceFavIcon", "UPC", "maestro"})
      QDir(dir_.path()).mkpath(QString::fromLatin1(k));
    net::SetInstallationCaFile(net_testing::Certificates().caFile);
  }
  ~ServicioPeer() { net::SetInstallationCaFile(QString()); }
  bool ready() const { return net_testing::Certificates().ok && peer_.ready() && seguro_.ready(); }
  // The plain peer.
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(peer_.port()); }
  QString baseSegura() const { return QStringLiteral("https://127.0.0.1:%1").arg(seguro_.port()); }
  // The image host of the barcode pictures (files/UPC/<barcode>.png).
  QString baseImagenes() const { return baseSegura() + QStringLiteral("/files"); }
  ServicioProducto servicio() const {
    ServicioProducto s;
    s.url = baseSegura() + QStringLiteral("/api/v1");
    s.apiKey = QString::fromLatin1(kClavePrueba);
    s.opciones.stallTimeoutMs = 700;
    s.opciones.connectTimeoutMs = 2000;
    return s;
  }
  // The quick creation filled from this peer: the settings (through the fixture's setter) and
  // the installation's key and picture address.
  template <class FijaCfg>
  void configuraAlta(FijaCfg fijaCfg) const {
    fijaCfg(QStringLiteral("ArticulosPermitealtaAutomatica"), QStringLiteral("SI"));
    fijaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("imagenes"));
    fijaCfg(QStringLiteral("Sabo_ListaPR"), QStringLiteral("1"));
    fijaCfg(QStringLiteral("WS_PRODUCTINFO_URL"), baseSegura() + QStringLiteral("/api/v1/"));
    fijaCfg(QStringLiteral("WSArticulos"), base() + QStringLiteral("/maestro/"));
    qputenv("ORVOLAN_WS_PRODUCTINFO_API_KEY", kClavePrueba);
    qputenv("ORVOLAN_URL_IMAGENES_UPC", baseImagenes().toUtf8());
  }
  void pon(const QString& kind, const QString& name, const QByteArray& bytes) {
    net_testing::WriteBytes(dir_.path() + QLatin1Char('/') + kind + QLatin1Char('/') + name, bytes);
  }
  // A 40 x 30 picture in the format.
  static QByteArray imagen(const char* formato, QColor color = Qt::blue) {
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, formato);
    return b;
  }

 private:
  QJsonObject configuracion(bool seguro) const {
    QJsonObject c{{QStringLiteral("files"), dir_.path()},
                  {QStringLiteral("apikey"), QString::fromLatin1(kClavePrueba)},
                  {QStringLiteral("slow_ms"), 1500}};
    if (seguro) {
      const net_testing::TestCertificates& t = net_testing::Certificates();
      c.insert(QStringLiteral("cert"), t.serverCert);
      c.insert(QStringLiteral("key"), t.serverKey);
    }
    return c;
  }

  QTemporaryDir dir_;
  net_testing::PythonPeer peer_;
  net_testing::PythonPeer seguro_;
};
