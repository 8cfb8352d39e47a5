/*
 * Builds the text of a mail and the small files that go with it. CuerpoMensaje joins comment,
 * message and footer into the body, while the footer page and the style sheet are written through
 * one helper that replaces a file whole or not at all. The style sheet takes extra rules from the
 * classification table, with colours converted to HTML. The rest decodes file names out of picture
 * addresses and copies a saved report to the place where it will be attached.
 */
#include "mail/CuerpoCorreo.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace mail {

// Path of the style sheet last written by GeneraArchivoEstilos, empty before the first one and
// after a failure of both names.
QString gArchivoEstilos;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
// earlier file intact. A write error also makes commit return false, which is why the result of
// write is not looked at. The last line gets its CR LF too.
bool Escribe(const QString& ruta, const QStringList& lineas) {
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write((lineas.join(kCrLf) + kCrLf).toUtf8());
  return f.commit();
}
}  // namespace

QString ArmaCuerpoHtml(QString& texto) {
  // Only the CR is replaced, so a CR LF becomes "<BR>" followed by the LF, which HTML shows as a
  // blank. The caller's string changes as well.
  texto.replace(QChar(13), QStringLiteral("<BR>"));
  return QStringLiteral("<HTML><BODY>") + texto + QStringLiteral("</BODY></HTML>");
}

QString ComentarioHtml(const QString& texto) {
  QString t = texto;
  // Blanks go first: the "<br />" put in by the next step holds a blank of its own, which would
  // otherwise turn into "&nbsp;" and break the tag.
  t.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
  t.replace(kCrLf, QStringLiteral("<br />"));
  return t;
}

QString CuerpoMensaje(const QString& comentario, const QString& mensaje, bool arriba,
                      bool envioManual) {
  // A copy, because ArmaCuerpoHtml writes into its argument.
  QString m = mensaje;
  const QString cuerpo = envioManual ? ArmaCuerpoHtml(m) : mensaje;
  // A manual send wraps the message as an HTML document and joins the parts with a plain line
  // break; otherwise the message goes in untouched and two HTML breaks separate it from the
  // comment.
  const QString junta = envioManual ? kCrLf : QStringLiteral("<br /><br />");
  const QString texto = arriba ? comentario + junta + cuerpo : cuerpo + junta + comentario;
  return texto + QStringLiteral("<BR /><BR /><BR />") + PieFabricante();
}

QString PieFabricante() {
  const QString enlace = AjusteInstalacion(QStringLiteral("CORREO_PIE_ENLACE"),
                                           QStringLiteral("https://orvolan.example"));
  const QString texto =
      AjusteInstalacion(QStringLiteral("CORREO_PIE_TEXTO"), QStringLiteral("Enviado con Orvolan"));
  // Both settings are escaped, so a quote or "<" in them cannot end the attribute or open a tag.
  return QStringLiteral(
             "<style>.pieBlanco{color:#FFFFFF;text-align:center;}"
             ".pieFondo{background-color:#808080;}</style>"
             "<table width=\"100%\" class=\"pieFondo\"><tr><td class=\"pieBlanco\">"
             "<a class=\"pieBlanco\" href=\"") +
         enlace.toHtmlEscaped() + QStringLiteral("\">") + texto.toHtmlEscaped() +
         QStringLiteral("</a></td></tr></table>");
}

// Changes Value to the decoded text with backslashes and returns a copy that also has underscores
// for blanks. "a%20b%2525" leaves "a b%25" in Value and returns "a_b%25".
QString GetStringFile(QString& Value, bool Force) {
  if (Force) Value.replace(QLatin1Char('+'), QLatin1Char(' '));
  // An encoded percent sign is parked as a null character until the loop ends; decoded at once, it
  // would be found again and read as the start of another code.
  Value.replace(QStringLiteral("%25"), QString(QChar(0)), Qt::CaseInsensitive);
  // The search restarts from the beginning because each pass replaces all occurrences of the code
  // it found, and so moves the positions after them.
  for (qsizetype p = Value.indexOf(QLatin1Char('%')); p >= 0; p = Value.indexOf(QLatin1Char('%'))) {
    bool ok = false;
    const QString hex = Value.mid(p + 1, 2);
    // The length test is needed for a text cut short: "%4" at the end would convert as a valid
    // number 4.
    const int code = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
    if (!ok)
      throw vb::RuntimeError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    Value.replace(QLatin1Char('%') + hex, QString(QChar(code)), Qt::CaseInsensitive);
  }
  Value.replace(QChar(0), QLatin1Char('%'));
  Value.replace(QLatin1Char('/'), QLatin1Char('\\'));
  QString r = Value;
  return r.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// "img/Foto+1.png" gives "Foto_1.png": the plus becomes a blank and then an underscore. An address
// ending in "/" gives an empty name.
QString ObtieneArchivoImagen(const QString& url) {
  const qsizetype p = url.lastIndexOf(QLatin1Char('/'));
  if (p < 0) return QString();
  QString nombre = url.mid(p + 1);
  return GetStringFile(nombre, true);
}

QString ConvierteColorHtml(const QString& color) {
  bool ok = false;
  const qint64 n = color.trimmed().toLongLong(&ok);
  if (!ok || n < 0) throw vb::RuntimeError(13, QStringLiteral("No coinciden los tipos"));
  // Zeros in front make small numbers six digits long, and taking the last six drops anything
  // above 24 bits. 255 becomes "0000FF", and with the pairs swapped, "#FF0000".
  const QString bgr = QStringLiteral("000000%1").arg(n, 0, 16).toUpper().right(6);
  return QLatin1Char('#') + bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

QString CarpetaTemporalCorreo() {
  return gUtiles().AgregaSeparadorRuta(CarpetaTemporal().trimmed());
}

QString GeneraArchivoPie() {
  const QString ruta = CarpetaTemporalCorreo() + QStringLiteral("PiePag.htm");
  const QStringList lineas = {
      QStringLiteral("<HTML>"),
      QStringLiteral("<HEAD>"),
      QStringLiteral("</HEAD>"),
      QStringLiteral("<BODY>"),
      QStringLiteral("<BR>"),
      QStringLiteral("<B>") + Cfg(QStringLiteral("NOMBRE")) + QStringLiteral("</B><BR>"),
      QStringLiteral("<BR>"),
      QStringLiteral("<BR>"),
      QStringLiteral("</BODY>"),
      QStringLiteral("</HTML>")};
  const bool hecho = vb::RunStep(
      [&] {
        // The failure is raised as an error so that it reaches the handler below, which shows the
        // box and passes on the user's answer.
        if (!Escribe(ruta, lineas))
          throw vb::RuntimeError(75,
                                 QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta);
      },
      [](int) { return vb::AnswerOfBox(InformaError(ErrorActual())); });
  return hecho ? ruta : QString();
}

namespace {

QStringList LineasClasificaciones() {
  QStringList lineas;
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), rs);
  for (; rs && rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    const QString color =
        gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Color"))).trimmed();
    // A classification without a colour gets no rule at all.
    if (color.isEmpty()) continue;
    QString html;
    try {
      html = ConvierteColorHtml(color);
    } catch (const vb::RuntimeError&) {
      continue;  // a bad colour loses its own row, not the rest of the sheet
    }
    // The code becomes part of the class name: code 3 with colour 255 gives
    // ".TableRowClasificacion3" with background #FF0000.
    lineas << QStringLiteral(".TableRowClasificacion") +
                  gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("codigo"))).trimmed() +
                  QStringLiteral("{ background: ") + html +
                  QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
  }
  if (rs) gDB().CierraRecordset(rs);
  return lineas;
}

QStringList LineasEstilos() {
  QStringList l = {
      QStringLiteral("/* Vadorov oz Edavidovari: style sheet */"),
      QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
      QStringLiteral("/* Background de página */"),
      QStringLiteral("body { background-color: #FFFFFF }"),
      QStringLiteral("/* Colores de los enlaces */"),
      QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
      QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
      QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
      QStringLiteral("A {COLOR: black; text-decoration: none }"),
      QStringLiteral("/* Colores generales */"),
      QStringLiteral(
          ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
      QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; "
                     "Text-Decoration: Underline;}"),
      QStringLiteral("/* Colores de tabla */"),
      QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; "
                     "Text-Decoration: Bold; color: #FFFFFF; }"),
      QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; "
                     "color: #FFFFFF;}"),
      QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; "
                     "color: #AA00AA;}"),
      QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
      QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; "
                     "font-color: black;}"),
      QStringLiteral(".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; "
                     "font-color: black;}"),
      QStringLiteral(".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; "
                     "font-color: black;}"),
      QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; "
                     "font-color: black;}"),
      QStringLiteral(".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; "
                     "font-color: black;}")};
  // The table's rules are read anew for each sheet and placed between the fixed ones.
  l << LineasClasificaciones();
  l << QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
    << QStringLiteral(".TableRowColor { background: #FFFFFF; }")
    << QStringLiteral(".RowHeader { background: #EEEEFF;}")
    << QStringLiteral(
           ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; "
           "Text-Decoration: Bold;}")
    << QStringLiteral(
           ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; "
           "Text-Decoration: Italic;}")
    << QStringLiteral(
           ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; "
           "Text-Decoration: Bold;}")
    << QStringLiteral(
           ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; "
           "Text-Decoration: Bold;}")
    << QStringLiteral(
           ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
           "Bold;}")
    << QStringLiteral("/* Barra de navegación */")
    << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
    << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
  return l;
}

}  // namespace

QString GeneraArchivoEstilos(const QString& carpeta) {
  const QString base = gUtiles().AgregaSeparadorRuta(carpeta);
  // Built once before any writing, so the second attempt writes the same content without reading
  // the table again.
  const QStringList lineas = LineasEstilos();
  gArchivoEstilos = base + QStringLiteral("Style_RevuRURA.css");
  if (Escribe(gArchivoEstilos, lineas)) return gArchivoEstilos;
  // The second name carries date and time to the second, so it does not depend on the file that
  // could not be replaced.
  gArchivoEstilos = base + QStringLiteral("Style_RevuRURA_") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                    QStringLiteral(".css");
  if (!Escribe(gArchivoEstilos, lineas)) gArchivoEstilos.clear();
  return gArchivoEstilos;
}

bool ExportarArchivo(const QString& reporte, const QString& salida, long formato) {
  if (!QFile::exists(reporte)) {
    dialogs::MsgBox(QStringLiteral("No se encontró el Reporte: ") + kCrLf + reporte,
                    dialogs::vbInformation, QStringLiteral("Aviso al Operador!!!"));
    return false;
  }
  // The report engine writes finished documents: the saved report is already in the
  // format asked for, so the conversion is a copy that replaces salida whole.
  Q_UNUSED(formato);
  for (;;) {
    // QFile::copy refuses to overwrite, so an earlier salida has to go first.
    QFile::remove(salida);
    if (QFile::copy(reporte, salida)) return true;
    const int r = dialogs::MsgBox(
        QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo 75 "
                       "Error de acceso a la ruta o el archivo: ") +
            salida,
        dialogs::vbQuestion + dialogs::vbAbortRetryIgnore, QStringLiteral("ExportarArchivo"));
    // Only Retry goes round again. Abort and Ignore both end the loop, and the answer is then
    // whether salida is there.
    if (r != dialogs::vbRetry) return QFile::exists(salida);
  }
}

}  // namespace mail
