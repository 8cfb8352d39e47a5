#pragma once
// The product-information services of the tests: the HTTP peer on 127.0.0.1 answering from
// a folder (files/<Kind>/<name>), wanting the key in the "ApiKey" header.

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

#include <memory>

inline const char* const kClavePrueba = "clave-de-prueba-123";

class ServicioPeer {
 public:
  ServicioPeer()
      : peer_(QStringLiteral("http_peer.py"),
              QJsonObject{{QStringLiteral("files"), dir_.path()},
                          {QStringLiteral("apikey"), QString::fromLatin1(kClavePrueba)},
                          {QStringLiteral("slow_ms"), 1500}}) {
    for (const char* k : {"ProductInfo", "ProductImage", "CommerceFavIcon", "UPC", "maestro"})
      QDir(dir_.path()).mkpath(QString::fromLatin1(k));
  }
  ~ServicioPeer() {
    if (imagenes_) net::SetInstallationCaFile(QString());
  }
  bool ready() const { return peer_.ready(); }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(peer_.port()); }
  // The image host of the barcode pictures (files/UPC/<barcode>.png): pictures come only over
  // https, so a second peer with the tests' certificate serves the same folder, and the
  // installation trusts the tests' authority while this peer lives. Empty when it failed.
  QString baseImagenes() const {
    if (!imagenes_) {
      const net_testing::TestCertificates& c = net_testing::Certificates();
      if (!c.ok) return QString();
      imagenes_ = std::make_unique<net_testing::HttpPeer>(c.serverCert, c.serverKey, dir_.path());
      net::SetInstallationCaFile(c.caFile);
    }
    return imagenes_->ready() ? imagenes_->url(QStringLiteral("/files")) : QString();
  }
  ServicioProducto servicio() const {
    ServicioProducto s;
    s.url = base() + QStringLiteral("/api/v1");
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
    fijaCfg(QStringLiteral("WS_PRODUCTINFO_URL"), base() + QStringLiteral("/api/v1/"));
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
  QTemporaryDir dir_;
  net_testing::PythonPeer peer_;
  mutable std::unique_ptr<net_testing::HttpPeer> imagenes_;
};
