#pragma once
// The screen destination: a preview window of a laid-out report, with zoom, paging, print
// and save as PDF. The pages are shown by the print support's preview widget.

#include "platform/printing/Documento.h"

#include <QDialog>

class QLabel;
class QPrinter;

namespace printing {

class SoporteImpresion;
class VistaImpresion;

class VistaPrevia : public QDialog {
  Q_OBJECT

 public:
  VistaPrevia(SoporteImpresion& soporte, Documento doc, QWidget* parent = nullptr);
  ~VistaPrevia() override;

  int Paginas() const;
  int PaginaActual() const;
  void IrAPagina(int pagina);
  void Acercar();
  void Alejar();
  double Zoom() const;
  // The preview widget (Qt's QPrintPreviewWidget).
  QWidget* vista() const;
  const Documento& documento() const { return doc_; }

  // What the buttons do, without their dialogs.
  bool ImprimeEn(QPrinter& printer, QString& error) const;
  bool GuardaPdf(const QString& ruta, QString& error) const;

 private:
  void Imprimir();
  void GuardarPdf();
  void MuestraPagina();

  Documento doc_;
  VistaImpresion* vista_ = nullptr;  // belongs to its widget, a child of this window
  QLabel* pagina_ = nullptr;
};

}  // namespace printing
