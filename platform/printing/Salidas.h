#pragma once
// The destinations of a laid-out report: a PDF file (fonts embedded), an HTML or
// spreadsheet table of its detail rows, and a printer. Files are written whole or not at all.

#include "platform/printing/Documento.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace printing {

bool EscribePdf(const Documento& doc, const QString& ruta, QString& error);
bool EscribeHtml(const Documento& doc, const QString& ruta, QString& error);
bool EscribeLibro(const Documento& doc, const QString& ruta, QString& error);
// The printer destination goes through Qt's print support, loaded on first use (a support
// that cannot be loaded fails as the printer would, with the loader's reason).
// Every page on the printer named (empty: the system's default), copias copies (0: the
// printer's own), prepara's touches last (a page range it sets prints only those pages).
bool ImprimeEnImpresora(const Documento& doc, const QString& nombre, int copias,
                        const std::function<void(QPrinter&)>& prepara, QString& error);
// The pages of printer's range (every page when it has none) on printer, already set up
// (name, copies, output).
bool ImprimeEn(const Documento& doc, QPrinter& printer, QString& error);
// The system's print dialog over padre, then the pages chosen there on the printer chosen;
// true and nothing printed when the user cancels.
bool ImprimeConDialogo(const Documento& doc, QWidget* padre, QString& error);

// An output path the program may write: not empty, no ".." step and no control character,
// in a folder that exists. False with the reason.
bool RutaSalidaValida(const QString& ruta, QString& error);

// A file name made of outside text (a voucher number, an account) that stays inside its
// folder: separators, ".." and characters a file name cannot hold become "_".
QString NombreArchivoSeguro(const QString& nombre);

}  // namespace printing
