#pragma once
// The product-information service: what it knows of a barcode (description, brand, unit,
// picture name) and the prices shops ask for it, read into plain values.

#include <QDate>
#include <QList>
#include <QString>

#include "platform/vb/Currency.h"
#include "services/ServicioWeb.h"

struct ProductPrice {
  QDate priceDate;
  QString commerce;
  vb::Currency currentPrice;
  bool isAvailable = false;
  qint32 availableQuantity = 0;
  QString url;
};

struct ProductInfo {
  QString Description, ImageLinkToDownload, ImageName, DescriptionBrand,
      DescriptionUnitOfMeasurement;
  QList<ProductPrice> Prices;
};

// The answer text read into info. False with the reason in errMessage: the service's own
// message, "No se ha encontrado el CODIGO de BARRAS en nuestro web service", "Error parsing
// JSON", a missing or null value, or the whole text when it is neither data nor error.
// info is replaced only when the whole data was read.
bool LeeProductInfo(const QString& text, ProductInfo& info, QString& errMessage);

// GET <url>/ProductInfo/<barcode> and its reading; "HTTP Status = " and the status for any
// answer but 200.
bool GetProductInfo(const ServicioProducto& servicio, const QString& barcode, ProductInfo& info,
                    QString& errMessage);
