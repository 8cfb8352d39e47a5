/*
 * Asks a web service for the description and names of one code and turns its answer into plain
 * text fields. ConsultaMaestro checks the code, makes the request and sorts the outcome, then
 * leaves the body to LeeMaestro, which can also be used alone on a text. Only names go through
 * Nombre; the description is kept as sent.
 */
#include "services/ClienteMaestro.h"

#include <QRegularExpression>

#include "platform/json/JsonReader.h"
#include "services/ServicioWeb.h"

namespace {

// Control characters go before the cut, so they do not use up the 50 places: 52 characters with 3
// controls among them keep all 49 others.
QString Nombre(const QString& t) {
  static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
  QString n = t;
  n.remove(control);
  return n.left(50);
}

}  // namespace

bool LeeMaestro(const QString& text, DatosMaestro& datos, QString& error) {
  datos = DatosMaestro();
  QString t = text;
  t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  // "[]" ends here too: without its brackets nothing is left, and respuestaVacia is what tells
  // this success from a described code.
  if (t.trimmed().isEmpty()) {
    datos.respuestaVacia = true;
    return true;
  }
  const std::optional<json::JsonValue> doc = json::ParseJson(t);
  if (!doc) {
    error = QStringLiteral("La respuesta del web service de articulos no es JSON");
    return false;
  }
  // destinos and claves run in parallel, so their order and the loop's 5 must change together;
  // place 0 must stay the description, which skips Nombre.
  QString* destinos[] = {&datos.descripcion, &datos.descRubro, &datos.descMarca, &datos.descFamilia,
                         &datos.descUnidad};
  const char* claves[] = {"descripcion", "descRubro", "descMarca", "descFamilia", "descUnidad"};
  for (int i = 0; i < 5; ++i) {
    const json::JsonValue& v = (*doc)[QString::fromLatin1(claves[i])];
    if (v.IsNull()) {
      error = QStringLiteral("El dato \"") + QString::fromLatin1(claves[i]) +
              QStringLiteral("\" es nulo");
      return false;
    }
    *destinos[i] = i == 0 ? v.Text() : Nombre(v.Text());
  }
  return true;
}

ResultadoMaestro ConsultaMaestro(const QString& direccion, const QString& codigo,
                                 const net::Options& opciones, DatosMaestro& datos,
                                 QString& error) {
  error.clear();
  if (!CodigoValido(codigo)) {
    error = QString::fromUtf8(kCodigoNoValido);
    return ResultadoMaestro::Fallo;
  }
  // The code is appended directly, so direccion must already end with its separator. The empty key
  // sends no header.
  const RespuestaWeb r =
      GetWeb(direccion + CodigoEnDireccion(codigo), QString(), opciones, 1024 * 1024);
  if (r.status == 0) {
    error = r.error;
    return r.sinConexion ? ResultadoMaestro::SinConexion : ResultadoMaestro::Fallo;
  }
  // An error page is no description, whatever it carries: nothing of it is read.
  if (r.status < 200 || r.status > 299) {
    datos = DatosMaestro();
    error = QStringLiteral("HTTP Status = ") + QString::number(r.status);
    return ResultadoMaestro::Fallo;
  }
  if (!LeeMaestro(QString::fromUtf8(r.body), datos, error)) return ResultadoMaestro::Fallo;
  return ResultadoMaestro::Leido;
}
