#pragma once
// The texts and small files around a mail: the HTML body pieces, the footer page of the
// preview, the style sheet with the classification colours, file names from picture
// addresses, and the conversion of a saved report into the format to attach.

#include <QString>

namespace mail {

// CR becomes "<BR>" (also in texto) and the result is wrapped in <HTML><BODY>.
QString ArmaCuerpoHtml(QString& texto);
// Blanks become "&nbsp;" and CR LF "<br />".
QString ComentarioHtml(const QString& texto);
// The body: comment and message in the chosen order, three breaks and the footer block.
QString CuerpoMensaje(const QString& comentarioHtml, const QString& mensaje, bool arriba,
                      bool envioManual);
// The fixed footer appended to every mail (link and text are installation settings).
QString PieFabricante();

// Decodes a URL-encoded file name; raises error 5 for a "%" without two hex digits.
QString GetStringFile(QString& Value, bool Force);
// The decoded name after the last "/", empty without "/".
QString ObtieneArchivoImagen(const QString& url);

// "#RRGGBB" from a Windows colour number (blue, green, red from the high byte down).
// Raises error 13 for a text that is not a number.
QString ConvierteColorHtml(const QString& color);

// The temporary folder with its final separator (temp, else tmp, else the system's).
QString CarpetaTemporalCorreo();
// Writes PiePag.htm there and answers its path; empty when the error box was left.
QString GeneraArchivoPie();
// Writes Style_RevuRURA.css (a dated name when that one cannot be written) into carpeta;
// answers its path. A colour that is not a number skips only its own row.
QString GeneraArchivoEstilos(const QString& carpeta);
extern QString gArchivoEstilos;

// Makes salida from the saved report in the given format. A missing report is told and
// nothing is written. True when salida exists afterwards.
bool ExportarArchivo(const QString& reporte, const QString& salida, long formato);

}  // namespace mail
