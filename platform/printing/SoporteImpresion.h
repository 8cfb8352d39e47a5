#pragma once
// Qt's print support (the printer, its dialog and the preview widget) sits in a module that
// the program opens the first time it prints to a printer or shows a preview: the program
// starts without Qt's print library. The module only drives those classes; what is painted
// and what is said when it fails stay with the program, which hands the painting in. The
// module's one entry, orv_soporte_impresion, gives its support.

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace vb {
class LazyLibrary;
}

namespace printing {

// Paints the pages desde..hasta (from 1; 0 and 0: all of them).
using PintaPaginas = std::function<void(QPainter&, QPagedPaintDevice&, int desde, int hasta)>;

// A job for a printer: the pages' layout (printed full page), the document name the queue
// shows, and the painting of the pages on the printer's painter: those of the printer's page
// range when it has one (the print dialog's choice), else all.
struct TrabajoImpresion {
  QPageLayout disposicion;
  QString titulo;
  PintaPaginas pinta;
};

enum class FallaImpresion {
  Ninguna,
  SinImpresora,  // the printer named is not installed
  NoAcepta,      // the printer refused the job (its painter did not begin)
};

// Pages previewed on screen by a widget of the module; the widget belongs to the parent it was
// made for and takes this object with it.
class VistaImpresion {
 public:
  virtual ~VistaImpresion() = default;
  virtual QWidget* Widget() = 0;
  virtual int Paginas() const = 0;
  virtual int PaginaActual() const = 0;  // from 1
  virtual void IrAPagina(int pagina) = 0;
  virtual void Acercar(double factor) = 0;
  virtual void Alejar(double factor) = 0;
  virtual void Ajustar() = 0;  // the whole page in view
  virtual double Zoom() const = 0;
  virtual void Actualiza() = 0;  // paints the pages again
};

class SoporteImpresion {
 public:
  virtual ~SoporteImpresion() = default;
  // Prints on a new high-resolution printer: the one named (empty: the system's default) with
  // copias copies (0: as the printer has it), prepara's touches last. impresora gets the
  // printer's name for a message.
  virtual FallaImpresion Imprime(const QString& nombre, int copias,
                                 const std::function<void(QPrinter&)>& prepara,
                                 const TrabajoImpresion& trabajo, QString& impresora) = 0;
  // Prints on printer, already set up (name, copies, output).
  virtual FallaImpresion ImprimeEn(QPrinter& printer, const TrabajoImpresion& trabajo,
                                   QString& impresora) = 0;
  // The system's print dialog for pages 1..paginas over padre, then the job on the printer
  // chosen; cancelada when the user closed the dialog (nothing printed).
  virtual FallaImpresion ConDialogo(QWidget* padre, int paginas, const TrabajoImpresion& trabajo,
                                    QString& impresora, bool& cancelada) = 0;
  // A preview of pages laid out as disposicion, all painted by pinta; cambia is called when it
  // shows other pages or another zoom.
  virtual VistaImpresion* CreaVista(QWidget* padre, const QPageLayout& disposicion,
                                    PintaPaginas pinta, std::function<void()> cambia) = 0;
};

// The module's support, the module opened on the first call; nullptr with the reason ("No se
// pudo cargar ...") in error when it cannot be.
SoporteImpresion* CargaSoporteImpresion(QString& error);

// Tests: the support is loaded from modulo from now on (nullptr: the program's module again);
// returns the one used until now.
vb::LazyLibrary* UsaModuloImpresion(vb::LazyLibrary* modulo);

}  // namespace printing

// What the module exports: its support, alive as long as the program.
extern "C" printing::SoporteImpresion* orv_soporte_impresion();
