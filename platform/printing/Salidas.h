#pragma once
// The destinations of a laid-out report: a PDF file (fonts embedded), an HTML or
// spreadsheet table of its detail rows, and a printer. Files are written whole or not at all.

#include "platform/printing/Documento.h"

#include <QPrinter>
#include <QString>

namespace printing {

bool EscribePdf(const Documento& doc, const QString& ruta, QString& error);
bool EscribeHtml(const Documento& doc, const QString& ruta, QString& error);
bool EscribeLibro(const Documento& doc, const QString& ruta, QString& error);
// Paints every page on printer, already set up (name, copies, output).
bool ImprimeEn(const Documento& doc, QPrinter& printer, QString& error);

// An output path the program may write: not empty, no ".." step and no control character,
// in a folder that exists. False with the reason.
bool RutaSalidaValida(const QString& ruta, QString& error);

// A file name made of outside text (a voucher number, an account) that stays inside its
// folder: separators, ".." and characters a file name cannot hold become "_".
QString NombreArchivoSeguro(const QString& nombre);

}  // namespace printing
