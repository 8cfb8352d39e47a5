// The module over Qt's print support (see SoporteImpresion.h).

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printing/SoporteImpresion.h"

namespace {

using printing::FallaImpresion;
using printing::TrabajoImpresion;

// The three printing entry points of SoporteQt end here. impresora is filled before the painter
// starts, so the caller can name the printer even when NoAcepta comes back.
FallaImpresion ImprimeTrabajo(QPrinter& printer, const TrabajoImpresion& trabajo,
                              QString& impresora) {
  printer.setFullPage(true);
  // The job's layout goes in after a caller's prepara or the dialog has run, so it replaces the
  // page layout chosen there.
  printer.setPageLayout(trabajo.disposicion);
  printer.setDocName(trabajo.titulo);
  impresora = printer.printerName();
  QPainter painter;
  if (!painter.begin(&printer)) return FallaImpresion::NoAcepta;
  // Pages 2 to 4 picked in the dialog reach pinta as 2 and 4. Without a range both are 0, the same
  // pair the preview passes.
  const bool rango = printer.printRange() == QPrinter::PageRange;
  trabajo.pinta(painter, printer, rango ? printer.fromPage() : 0, rango ? printer.toPage() : 0);
  painter.end();
  return FallaImpresion::Ninguna;
}

// The preview's printer is a base made before the widget that uses it, and so outlives it.
struct ConImpresora {
  QPrinter printer{QPrinter::ScreenResolution};
};

// The view is both the Qt widget and the VistaImpresion that callers drive. Actualiza asks Qt for
// a new preview, paintRequested then runs pinta_, and previewChanged tells the caller through
// cambia.
class VistaQt : private ConImpresora, public QPrintPreviewWidget, public printing::VistaImpresion {
 public:
  VistaQt(QWidget* padre, const QPageLayout& disposicion, printing::PintaPaginas pinta,
          std::function<void()> cambia)
      : QPrintPreviewWidget(&(ConImpresora::printer), padre), pinta_(std::move(pinta)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageLayout(disposicion);
    connect(this, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
      // The painter lasts only as long as this call: its destructor ends the painting before
      // control returns to the widget.
      QPainter painter(p);
      pinta_(painter, *p, 0, 0);
    });
    connect(this, &QPrintPreviewWidget::previewChanged, this, std::move(cambia));
  }

  QWidget* Widget() override { return this; }
  int Paginas() const override { return pageCount(); }
  int PaginaActual() const override { return currentPage(); }
  void IrAPagina(int pagina) override { setCurrentPage(pagina); }
  void Acercar(double factor) override { zoomIn(factor); }
  void Alejar(double factor) override { zoomOut(factor); }
  void Ajustar() override { fitInView(); }
  double Zoom() const override { return zoomFactor(); }
  void Actualiza() override { updatePreview(); }

 private:
  printing::PintaPaginas pinta_;
};

class SoporteQt : public printing::SoporteImpresion {
 public:
  FallaImpresion Imprime(const QString& nombre, int copias,
                         const std::function<void(QPrinter&)>& prepara,
                         const TrabajoImpresion& trabajo, QString& impresora) override {
    QPrinter printer(QPrinter::HighResolution);
    // An empty name keeps the default printer Qt picked. A given name is stored in impresora
    // before the check, so a SinImpresora result still says which printer was asked for.
    if (!nombre.isEmpty()) {
      impresora = nombre;
      if (QPrinterInfo::printerInfo(nombre).isNull()) return FallaImpresion::SinImpresora;
      printer.setPrinterName(nombre);
    }
    // A count of 0 leaves the printer's own number of copies in place.
    if (copias > 0) printer.setCopyCount(copias);
    if (prepara) prepara(printer);
    return ImprimeTrabajo(printer, trabajo, impresora);
  }

  FallaImpresion ImprimeEn(QPrinter& printer, const TrabajoImpresion& trabajo,
                           QString& impresora) override {
    return ImprimeTrabajo(printer, trabajo, impresora);
  }

  FallaImpresion ConDialogo(QWidget* padre, int paginas, const TrabajoImpresion& trabajo,
                            QString& impresora, bool& cancelada) override {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialogo(&printer, padre);
    dialogo.setMinMax(1, paginas);
    // A cancelled dialog also returns Ninguna, so callers must look at cancelada before taking
    // that result as a finished print.
    cancelada = dialogo.exec() != QDialog::Accepted;
    if (cancelada) return FallaImpresion::Ninguna;
    return ImprimeTrabajo(printer, trabajo, impresora);
  }

  printing::VistaImpresion* CreaVista(QWidget* padre, const QPageLayout& disposicion,
                                      printing::PintaPaginas pinta,
                                      std::function<void()> cambia) override {
    return new VistaQt(padre, disposicion, std::move(pinta), std::move(cambia));
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) printing::SoporteImpresion*
orv_soporte_impresion() {
  // One object serves every call and lives in static storage, so the caller must not delete the
  // pointer.
  static SoporteQt soporte;
  return &soporte;
}
