#pragma once
// The quick creation filled from the web: the product-information service (description,
// brand, unit, picture, reference prices), the older master-data service that is asked
// first, and the picture of a barcode from the image host. The clients are in services/.

#include <QString>

#include "articles/create/ServiciosAlta.h"
#include "platform/net/Transfer.h"
#include "services/ClienteProducto.h"

class InformacionProductoWeb : public InformacionProducto {
 public:
  QString ObtenerDescMaestra2025(FrmArtAlta& form, const QString& codigo, bool llenarlist) override;
  QString ObtenerDescMaestra(FrmArtAlta& form, const QString& codigo) override;
  void DescargarImagen(FrmArtAlta& form) override;

  // The service as the settings give it on this call (the key never leaves it).
  ServicioProducto Servicio() const;

  // Time limits of every request (tests shorten them).
  net::Options opciones;

  // The last answer with data and the reason of the last failure.
  ProductInfo ultimo;
  QString ErrMessage;
  QString pDescription, pDescriptionBrand, pDescriptionUnitOfMeasurement;
  QString pImageLinkToDownload, pImageName;

 private:
  void LlenaCampos(FrmArtAlta& form);
  void MuestraImagen(FrmArtAlta& form, const QString& codigo, bool llenarlist);
};

// Installs the web services in the quick creation (once, at start-up).
void InstalaInformacionProductoWeb();

// Settings: the base address of the service, its key (the row, else the installation's
// setting; there is no built-in key) and the image host of the pictures by barcode.
extern const char* const kDireccionProductoPorDefecto;
extern const char* const kAjusteClaveProducto;   // "WS_PRODUCTINFO_API_KEY"
extern const char* const kAjusteImagenesCodigo;  // "URL_IMAGENES_UPC"
