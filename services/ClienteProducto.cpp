/*
 * Fetches what a web service knows of a barcode and reads its JSON strictly into ProductInfo.
 * GetProductInfo validates the barcode, makes the request and passes a 200 body to LeeProductInfo,
 * which tells data from error and hands data to LeeDatos, and that in turn each price to
 * LeePrecio. The first failure stops the reading and its reason travels back up through the same
 * text parameter. The caller's info is assigned in one place, after everything was read.
 */
#include "services/ClienteProducto.h"

#include "platform/json/JsonReader.h"

namespace {

using json::JsonValue;

const char* const kNoEncontrado = "No se ha encontrado el CODIGO de BARRAS en nuestro web service";

QString Falta(const QString& clave) {
  return QStringLiteral("El dato \"") + clave + QStringLiteral("\" falta o es nulo");
}

// A text member: null or missing is empty unless it is required.
bool Texto(const JsonValue& o, const QString& clave, bool requerido, QString& out, QString& err) {
  const JsonValue& v = o[clave];
  if (requerido && (v.IsNull() || v.IsMissing())) {
    err = Falta(clave);
    return false;
  }
  out = v.Text();
  return true;
}

// Reads by position: characters 0-3 are the year, 5-6 the month, 8-9 the day. The separators are
// not checked and whatever follows the tenth character is ignored, so a time after the date does
// no harm. Short or non-numeric text gives an invalid date, as does a month 13, and LeePrecio then
// refuses the price.
QDate Fecha(const QString& t) {
  if (t.size() < 10) return QDate();
  bool a = false, m = false, d = false;
  const QDate f(t.mid(0, 4).toInt(&a), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
  return a && m && d ? f : QDate();
}

bool LeePrecio(const JsonValue& p, ProductPrice& out, QString& err) {
  // Presence is checked for all six members first, so a missing one is reported by its name and
  // the reading below deals only with wrong types or values.
  for (const char* clave :
       {"commerce", "priceDate", "isAvailable", "availableQuantity", "currentPrice", "url"}) {
    const JsonValue& v = p[QString::fromLatin1(clave)];
    if (v.IsNull() || v.IsMissing()) {
      err = Falta(QString::fromLatin1(clave));
      return false;
    }
  }
  // Read before the checks because the error message names the shop.
  out.commerce = p[QStringLiteral("commerce")].Text();
  out.priceDate = Fecha(p[QStringLiteral("priceDate")].Text());
  const JsonValue& disp = p[QStringLiteral("isAvailable")];
  const JsonValue& cant = p[QStringLiteral("availableQuantity")];
  const double q = cant.Number();
  // The quantity must be a JSON number, whole and within 32 bits: 3 passes, while 2.5 or a quoted
  // "3" makes the whole price unreadable.
  const bool cantOk = cant.kind() == JsonValue::Kind::Number && q == qint64(q) &&
                      q >= -2147483648.0 && q <= 2147483647.0;
  if (!out.priceDate.isValid() || disp.kind() != JsonValue::Kind::Boolean || !cantOk ||
      !p[QStringLiteral("currentPrice")].ToCurrency(&out.currentPrice)) {
    err = QStringLiteral("Un precio del servicio no se pudo leer (") + out.commerce +
          QStringLiteral(")");
    return false;
  }
  out.isAvailable = disp.Bool();
  out.availableQuantity = qint32(q);
  out.url = p[QStringLiteral("url")].Text();
  return true;
}

bool LeeDatos(const JsonValue& data, ProductInfo& info, QString& err) {
  ProductInfo r;
  if (!Texto(data, QStringLiteral("description"), true, r.Description, err)) return false;
  // The results of these optional texts are ignored on purpose: with requerido false, Texto cannot
  // fail.
  Texto(data, QStringLiteral("imageLinkToDownload"), false, r.ImageLinkToDownload, err);
  Texto(data, QStringLiteral("imageName"), false, r.ImageName, err);
  Texto(data, QStringLiteral("descriptionBrand"), false, r.DescriptionBrand, err);
  Texto(data, QStringLiteral("descriptionUnitOfMeasurement"), false, r.DescriptionUnitOfMeasurement,
        err);
  const JsonValue& prices = data[QStringLiteral("prices")];
  if (!prices.IsArray()) {
    err = Falta(QStringLiteral("prices"));
    return false;
  }
  // Item counts from 1, hence the <=. An empty list is valid and gives no prices, but one bad
  // price rejects the whole answer.
  for (int i = 1; i <= prices.Count(); ++i) {
    ProductPrice p;
    if (!LeePrecio(prices.Item(i), p, err)) return false;
    r.Prices.append(p);
  }
  // Working on r until here keeps the caller's earlier info intact when any step above fails.
  info = r;
  return true;
}

}  // namespace

bool LeeProductInfo(const QString& text, ProductInfo& info, QString& errMessage) {
  errMessage.clear();
  const bool hayDatos = text.contains(QStringLiteral("{\"data\":"), Qt::CaseInsensitive);
  const bool hayError = text.contains(QStringLiteral("{\"error\":"), Qt::CaseInsensitive);
  // With neither marker the answer is taken as a plain message and shown whole, without trying to
  // parse it.
  if (!hayDatos && !hayError) {
    errMessage = text;
    return false;
  }
  const std::optional<JsonValue> doc = json::ParseJson(text);
  if (!doc) {
    errMessage = QStringLiteral("Error parsing JSON");
    return false;
  }
  // Data wins when both markers appear in the text.
  if (hayDatos) return LeeDatos((*doc)[QStringLiteral("data")], info, errMessage);
  // An error answer always ends in false; if it carries no message, the raw text is given so the
  // reason is not blank.
  const QString mensaje = (*doc)[QStringLiteral("error")][QStringLiteral("message")].Text();
  if (mensaje.compare(QLatin1String("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
    errMessage = QString::fromUtf8(kNoEncontrado);
  else
    errMessage = mensaje.trimmed().isEmpty() ? text : mensaje;
  return false;
}

bool GetProductInfo(const ServicioProducto& servicio, const QString& barcode, ProductInfo& info,
                    QString& errMessage) {
  errMessage.clear();
  if (!CodigoValido(barcode)) {
    errMessage = QString::fromUtf8(kCodigoNoValido);
    return false;
  }
  const RespuestaWeb r =
      GetWeb(servicio.url + QStringLiteral("/ProductInfo/") + CodigoEnDireccion(barcode),
             servicio.apiKey, servicio.opciones);
  if (r.status == 0) {
    errMessage = r.error;
    return false;
  }
  // Stricter than ConsultaMaestro, which takes any status from 200 to 299: here a 204 is an error.
  if (r.status != 200) {
    errMessage = QStringLiteral("HTTP Status = ") + QString::number(r.status);
    return false;
  }
  return LeeProductInfo(QString::fromUtf8(r.body), info, errMessage);
}
