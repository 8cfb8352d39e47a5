/*
 * Sends a laid-out document to a PDF, HTML or workbook file or to a printer, and checks the paths
 * and names of output files. The PDF and the printer draw the pages through PintaDocumento, while
 * HTML and the workbook write the document's columns and rows as a table. Printing goes through
 * the object that CargaSoporteImpresion returns, with the document wrapped as a job. A false
 * result comes with its reason in error.
 */
#include "platform/printing/Salidas.h"

#include "platform/printing/Pintor.h"
#include "platform/printing/SoporteImpresion.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace printing {

namespace {

// QSaveFile writes to a temporary file and commit puts it in the target's place. The commit also
// fails when an earlier write failed, so this one check covers them.
bool Confirma(QSaveFile& archivo, const QString& ruta, QString& error) {
  if (archivo.commit()) return true;
  error = QStringLiteral("no se pudo grabar el archivo %1: %2").arg(ruta, archivo.errorString());
  return false;
}

// The printer's job: the pages the printer asks for, full page, named after the document.
TrabajoImpresion TrabajoDe(const Documento& doc) {
  // The job holds doc by reference, so it must not run once doc is gone.
  return {DisposicionDe(doc), doc.titulo,
          [&doc](QPainter& painter, QPagedPaintDevice& device, int desde, int hasta) {
            PintaDocumento(doc, painter, device, desde, hasta);
          }};
}

bool Impreso(FallaImpresion falla, const QString& impresora, QString& error) {
  switch (falla) {
    case FallaImpresion::Ninguna:
      return true;
    case FallaImpresion::SinImpresora:
      error = QStringLiteral("no se encuentra la impresora %1").arg(impresora);
      return false;
    case FallaImpresion::NoAcepta:
      break;
  }
  error = QStringLiteral("la impresora %1 no acepta el trabajo").arg(impresora);
  return false;
}

bool Abre(QSaveFile& archivo, const QString& ruta, QString& error) {
  if (archivo.open(QIODevice::WriteOnly)) return true;
  error = QStringLiteral("no se puede crear el archivo %1: %2").arg(ruta, archivo.errorString());
  return false;
}

}  // namespace

bool EscribePdf(const Documento& doc, const QString& ruta, QString& error) {
  QSaveFile archivo(ruta);
  if (!Abre(archivo, ruta, error)) return false;
  {
    QPdfWriter pdf(&archivo);
    pdf.setResolution(300);
    pdf.setTitle(doc.titulo);
    pdf.setCreator(QStringLiteral("Orvolan"));
    // The layout has to be set before begin, which opens the first page with it.
    pdf.setPageLayout(DisposicionDe(doc));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      archivo.cancelWriting();
      error = QStringLiteral("no se puede dibujar el archivo %1").arg(ruta);
      return false;
    }
    PintaDocumento(doc, painter, pdf);
    // Ending the painter completes the PDF, so it must come before the commit.
    painter.end();
  }
  return Confirma(archivo, ruta, error);
}

bool EscribeHtml(const Documento& doc, const QString& ruta, QString& error) {
  QString html =
      QStringLiteral(
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
          "<body>\n<h1>%1</h1>\n<table border=\"1\" cellspacing=\"0\">\n<tr>")
          .arg(doc.titulo.toHtmlEscaped());
  for (const ColumnaTabla& c : doc.columnas)
    html += QStringLiteral("<th>") + c.titulo.toHtmlEscaped() + QStringLiteral("</th>");
  html += QStringLiteral("</tr>\n");
  for (const auto& fila : doc.filas) {
    html += QStringLiteral("<tr>");
    for (size_t i = 0; i < fila.size(); ++i) {
      // A row may not have more cells than there are columns, since each cell takes the format of
      // the column at its index.
      const QString texto = TextoDeValor(fila[i], doc.columnas[i].formato);
      html += QStringLiteral("<td>") + texto.toHtmlEscaped() + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n");
  }
  html += QStringLiteral("</table>\n</body></html>\n");
  QSaveFile archivo(ruta);
  if (!Abre(archivo, ruta, error)) return false;
  archivo.write(html.toUtf8());
  return Confirma(archivo, ruta, error);
}

bool EscribeLibro(const Documento& doc, const QString& ruta, QString& error) {
  workbook::Workbook libro;
  QString hoja = NombreArchivoSeguro(doc.titulo).left(31);
  for (QChar& c : hoja)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
  workbook::Worksheet* ws =
      libro.AddSheet(hoja.trimmed().isEmpty() ? QStringLiteral("Hoja1") : hoja);
  if (!ws) ws = libro.AddSheet(QStringLiteral("Hoja1"));
  workbook::CellStyle titulo;
  titulo.bold = true;
  titulo.border = true;
  for (size_t c = 0; c < doc.columnas.size(); ++c) {
    ws->Cells(1, int(c) + 1) = {doc.columnas[c].titulo, titulo};
    // Half of ancho, but at least 8: 40 gives 20, and 10 gives 8.
    ws->SetColumnWidth(int(c) + 1, std::max(8.0, doc.columnas[c].ancho / 2.0));
  }
  for (size_t r = 0; r < doc.filas.size(); ++r)
    for (size_t c = 0; c < doc.filas[r].size(); ++c) {
      // Row 1 holds the titles, so detail row 0 goes to row 2. Byte arrays leave their cell empty.
      workbook::Cell& celda = ws->Cells(int(r) + 2, int(c) + 1);
      const QVariant& v = doc.filas[r][c];
      celda.value = v.typeId() == QMetaType::QByteArray ? QVariant() : v;
      celda.style.numberFormat = doc.columnas[c].formato;
    }
  ws->SetLandscape(doc.apaisada);
  ws->SetPrintTitleRows(1, 1);
  if (libro.Save(ruta)) return true;
  error = libro.error();
  return false;
}

bool ImprimeEnImpresora(const Documento& doc, const QString& nombre, int copias,
                        const std::function<void(QPrinter&)>& prepara, QString& error) {
  SoporteImpresion* soporte = CargaSoporteImpresion(error);
  if (!soporte) return false;
  QString impresora;
  // Impreso takes impresora by reference, so it sees the name as the print call leaves it, in
  // whatever order the arguments are evaluated.
  return Impreso(soporte->Imprime(nombre, copias, prepara, TrabajoDe(doc), impresora), impresora,
                 error);
}

bool ImprimeEn(const Documento& doc, QPrinter& printer, QString& error) {
  SoporteImpresion* soporte = CargaSoporteImpresion(error);
  if (!soporte) return false;
  QString impresora;
  return Impreso(soporte->ImprimeEn(printer, TrabajoDe(doc), impresora), impresora, error);
}

bool ImprimeConDialogo(const Documento& doc, QWidget* padre, QString& error) {
  SoporteImpresion* soporte = CargaSoporteImpresion(error);
  if (!soporte) return false;
  QString impresora;
  bool cancelada = false;
  const FallaImpresion falla =
      soporte->ConDialogo(padre, int(doc.paginas.size()), TrabajoDe(doc), impresora, cancelada);
  // The cancel is tested first, so whatever falla holds then produces no message.
  return cancelada || Impreso(falla, impresora, error);
}

bool RutaSalidaValida(const QString& ruta, QString& error) {
  const QString r = QDir::fromNativeSeparators(ruta);
  const bool control = std::any_of(r.begin(), r.end(), [](QChar c) { return c < u' '; });
  // Splitting the path refuses ".." only as a whole step: "a/../b.pdf" fails, "a..b.pdf" passes
  // this test.
  if (r.trimmed().isEmpty() || control || r.split(u'/').contains(QStringLiteral(".."))) {
    error = QStringLiteral("el nombre de archivo \"%1\" no es válido").arg(ruta);
    return false;
  }
  const QFileInfo info(r);
  if (!info.absoluteDir().exists()) {
    error = QStringLiteral("no existe la carpeta %1").arg(info.absolutePath());
    return false;
  }
  if (info.isDir()) {
    error = QStringLiteral("%1 es una carpeta, no un archivo").arg(ruta);
    return false;
  }
  return true;
}

QString NombreArchivoSeguro(const QString& nombre) {
  // Only the first of several leading dots is replaced, which is enough for the name not to begin
  // with one: "../A:1" turns into ".._A_1" and then "_._A_1". A blank name gives "_".
  QString n = nombre.trimmed();
  for (QChar& c : n)
    if (c < u' ' || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
  while (n.startsWith(u'.')) n[0] = u'_';
  return n.isEmpty() ? QStringLiteral("_") : n;
}

}  // namespace printing
