/*
 * Shows a laid-out document in a dialog whose pages are drawn by a view obtained from the print
 * support. The view calls back into the dialog to paint pages from doc_ and to refresh the page
 * label when something changes. The toolbar moves and zooms the view, while printing and saving as
 * PDF work from doc_ itself and not from what is on screen. Failures of these two reach the user
 * as a message box.
 */
#include "platform/printing/VistaPrevia.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/printing/DialogoArchivo.h"
#include "platform/printing/Pintor.h"
#include "platform/printing/Salidas.h"
#include "platform/printing/SoporteImpresion.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace printing {

VistaPrevia::VistaPrevia(SoporteImpresion& soporte, Documento doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)) {
  setWindowTitle(QStringLiteral("Vista previa - ") + doc_.titulo);
  vista_ = soporte.CreaVista(
      this, DisposicionDe(doc_),
      [this](QPainter& painter, QPagedPaintDevice& device, int desde, int hasta) {
        PintaDocumento(doc_, painter, device, desde, hasta);
      },
      [this] { MuestraPagina(); });

  auto* barra = new QToolBar(this);
  barra->addAction(QStringLiteral("Ajustar"), this, [this] { vista_->Ajustar(); });
  barra->addAction(QStringLiteral("Acercar"), this, &VistaPrevia::Acercar);
  barra->addAction(QStringLiteral("Alejar"), this, &VistaPrevia::Alejar);
  barra->addSeparator();
  barra->addAction(QStringLiteral("|<"), this, [this] { IrAPagina(1); });
  barra->addAction(QStringLiteral("<"), this, [this] { IrAPagina(PaginaActual() - 1); });
  pagina_ = new QLabel(barra);
  barra->addWidget(pagina_);
  barra->addAction(QStringLiteral(">"), this, [this] { IrAPagina(PaginaActual() + 1); });
  barra->addAction(QStringLiteral(">|"), this, [this] { IrAPagina(Paginas()); });
  barra->addSeparator();
  barra->addAction(QStringLiteral("Imprimir..."), this, &VistaPrevia::Imprimir);
  barra->addAction(QStringLiteral("Guardar como PDF..."), this, &VistaPrevia::GuardarPdf);
  barra->addAction(QStringLiteral("Cerrar"), this, &QDialog::accept);

  auto* capas = new QVBoxLayout(this);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->addWidget(barra);
  capas->addWidget(vista_->Widget(), 1);
  resize(900, 700);
  // Asked for once the label exists, because the view's change callback writes to pagina_.
  vista_->Actualiza();
  MuestraPagina();
}

// The preview goes before the document it paints and the label it updates.
VistaPrevia::~VistaPrevia() { delete vista_->Widget(); }

int VistaPrevia::Paginas() const { return int(doc_.paginas.size()); }

int VistaPrevia::PaginaActual() const { return vista_->PaginaActual(); }

void VistaPrevia::IrAPagina(int pagina) {
  // Out-of-range pages go to the nearest end: with 5 pages, 0 becomes 1 and 10 becomes 5. The
  // inner max keeps the upper bound at 1 for a document without pages, since std::clamp needs its
  // bounds in order.
  vista_->IrAPagina(std::clamp(pagina, 1, std::max(1, Paginas())));
  MuestraPagina();
}

void VistaPrevia::Acercar() { vista_->Acercar(1.25); }

void VistaPrevia::Alejar() { vista_->Alejar(1.25); }

double VistaPrevia::Zoom() const { return vista_->Zoom(); }

QWidget* VistaPrevia::vista() const { return vista_->Widget(); }

void VistaPrevia::MuestraPagina() {
  pagina_->setText(QStringLiteral(" Página %1 de %2 ").arg(PaginaActual()).arg(Paginas()));
}

bool VistaPrevia::ImprimeEn(QPrinter& printer, QString& error) const {
  return printing::ImprimeEn(doc_, printer, error);
}

bool VistaPrevia::GuardaPdf(const QString& ruta, QString& error) const {
  // The path is checked first; when it is refused, nothing is written and error is left as the
  // check set it.
  return RutaSalidaValida(ruta, error) && EscribePdf(doc_, ruta, error);
}

void VistaPrevia::Imprimir() {
  QString error;
  // Closing the print dialog counts as success, so a cancelled print shows no message.
  if (!ImprimeConDialogo(doc_, this, error))
    dialogs::MsgBox(QStringLiteral("No se pudo imprimir: ") + error, dialogs::vbExclamation,
                    QStringLiteral("Aviso al Operador"));
}

void VistaPrevia::GuardarPdf() {
  QString ruta = QFileDialog::getSaveFileName(
      this, QStringLiteral("Guardar como PDF"),
      QDir(CarpetaDocumentos()).filePath(NombreArchivoSeguro(doc_.titulo) + QStringLiteral(".pdf")),
      QStringLiteral("Archivos PDF (*.pdf)"));
  // An empty path means that the user cancelled.
  if (ruta.isEmpty()) return;
  // A typed "carga" becomes "carga.pdf", while "carga.PDF" stays as it is.
  if (!ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) ruta += QStringLiteral(".pdf");
  QString error;
  if (!GuardaPdf(ruta, error))
    dialogs::MsgBox(QStringLiteral("No se pudo guardar el PDF: ") + error, dialogs::vbExclamation,
                    QStringLiteral("Aviso al Operador"));
}

}  // namespace printing
