#include "platform/printing/VistaPrevia.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/printing/Pintor.h"
#include "platform/printing/Salidas.h"

#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace printing {

VistaPrevia::VistaPrevia(Documento doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), printer_(QPrinter::ScreenResolution) {
  setWindowTitle(QStringLiteral("Vista previa - ") + doc_.titulo);
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setFullPage(true);
  printer_.setPageLayout(DisposicionDe(doc_));
  vista_ = new QPrintPreviewWidget(&printer_, this);
  connect(vista_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
    QPainter painter(p);
    PintaDocumento(doc_, painter, *p);
  });
  connect(vista_, &QPrintPreviewWidget::previewChanged, this, &VistaPrevia::MuestraPagina);

  auto* barra = new QToolBar(this);
  barra->addAction(QStringLiteral("Ajustar"), vista_, &QPrintPreviewWidget::fitInView);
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
  capas->addWidget(vista_, 1);
  resize(900, 700);
  vista_->updatePreview();
  MuestraPagina();
}

int VistaPrevia::Paginas() const { return int(doc_.paginas.size()); }

int VistaPrevia::PaginaActual() const { return vista_->currentPage(); }

void VistaPrevia::IrAPagina(int pagina) {
  vista_->setCurrentPage(std::clamp(pagina, 1, std::max(1, Paginas())));
  MuestraPagina();
}

void VistaPrevia::Acercar() { vista_->zoomIn(1.25); }

void VistaPrevia::Alejar() { vista_->zoomOut(1.25); }

double VistaPrevia::Zoom() const { return vista_->zoomFactor(); }

void VistaPrevia::MuestraPagina() {
  pagina_->setText(QStringLiteral(" Página %1 de %2 ").arg(PaginaActual()).arg(Paginas()));
}

bool VistaPrevia::ImprimeEn(QPrinter& printer, QString& error) const {
  return printing::ImprimeEn(doc_, printer, error);
}

bool VistaPrevia::GuardaPdf(const QString& ruta, QString& error) const {
  return RutaSalidaValida(ruta, error) && EscribePdf(doc_, ruta, error);
}

void VistaPrevia::Imprimir() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialogo(&printer, this);
  dialogo.setMinMax(1, Paginas());
  if (dialogo.exec() != QDialog::Accepted) return;
  QString error;
  if (!ImprimeEn(printer, error))
    dialogs::MsgBox(QStringLiteral("No se pudo imprimir: ") + error, dialogs::vbExclamation,
                    QStringLiteral("Aviso al Operador"));
}

void VistaPrevia::GuardarPdf() {
  QString ruta =
      QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"),
                                   NombreArchivoSeguro(doc_.titulo) + QStringLiteral(".pdf"),
                                   QStringLiteral("Archivos PDF (*.pdf)"));
  if (ruta.isEmpty()) return;
  if (!ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) ruta += QStringLiteral(".pdf");
  QString error;
  if (!GuardaPdf(ruta, error))
    dialogs::MsgBox(QStringLiteral("No se pudo guardar el PDF: ") + error, dialogs::vbExclamation,
                    QStringLiteral("Aviso al Operador"));
}

}  // namespace printing
