#pragma once
// The screen destination: a preview window of a laid-out report, with zoom, paging, print
// and save as PDF.

#include "platform/printing/Documento.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QPrintPreviewWidget;

namespace printing {

class VistaPrevia : public QDialog {
  Q_OBJECT

 public:
  explicit VistaPrevia(Documento doc, QWidget* parent = nullptr);

  int Paginas() const;
  int PaginaActual() const;
  void IrAPagina(int pagina);
  void Acercar();
  void Alejar();
  double Zoom() const;
  QPrintPreviewWidget* vista() const { return vista_; }
  const Documento& documento() const { return doc_; }

  // What the buttons do, without their dialogs.
  bool ImprimeEn(QPrinter& printer, QString& error) const;
  bool GuardaPdf(const QString& ruta, QString& error) const;

 private:
  void Imprimir();
  void GuardarPdf();
  void MuestraPagina();

  Documento doc_;
  QPrinter printer_;
  QPrintPreviewWidget* vista_ = nullptr;
  QLabel* pagina_ = nullptr;
};

}  // namespace printing
