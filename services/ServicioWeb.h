#pragma once
// What the product-information clients share: where the service is, its key, the time
// limits, the check of a barcode before it goes into an address, and one GET.

#include <QByteArray>
#include <QString>

#include "platform/net/Transfer.h"

struct ServicioProducto {
  QString url;     // base address, without a trailing "/"
  QString apiKey;  // sent in the "ApiKey" header only; never shown or logged
  net::Options opciones;
};

// Letters, digits, "-" and "_", 1 to 40 of them: nothing else is a barcode or code here, so
// none can change an address or a file name.
bool CodigoValido(const QString& codigo);
extern const char* const kCodigoNoValido;

// The code as it goes into a path of an address.
QString CodigoEnDireccion(const QString& codigo);

// A text with every address in it cut before its query or fragment (keys travel there).
QString SinConsulta(const QString& texto);

// Pictures come only from an https address: over a plain one they can be read and changed
// on the way. False, with the reason for the operator in error, for any other address.
bool DireccionImagenSegura(const QString& url, QString& error);

struct RespuestaWeb {
  int status = 0;  // 0 when no answer came
  QByteArray body;
  QString error;             // why no answer came, without any query string
  bool sinConexion = false;  // the server could not be reached at all
};

// GET url; with a key, it goes in the "ApiKey" header. maxBytes caps the body (0: none).
RespuestaWeb GetWeb(const QString& url, const QString& apiKey, const net::Options& opciones,
                    qint64 maxBytes = 0);
