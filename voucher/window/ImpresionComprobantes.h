#pragma once
// The printing of a saved voucher with its report. Until the voucher printing road is
// installed, the window's test print goes straight to the print engine with the report it
// names and the selection of the voucher's stock rows.

#include <QString>
#include <QStringList>

#include <memory>

struct ServiciosSesion;

namespace vwin {

// Where the report goes.
enum class DestinoImpresion { Pantalla, Impresora };

class ImpresionComprobantes {
 public:
  virtual ~ImpresionComprobantes() = default;
  // The voucher IdComprobante/IdComplemento of TC printed with the report Reporte, its
  // formulas, selection and header; the four options and two texts after the header are
  // the printing service's own.
  virtual void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                                   const QString& IdComplemento, const QString& Reporte,
                                   QStringList& Formulas, QString& Seleccion,
                                   QStringList& Encabezado, bool opcion1, bool opcion2,
                                   const QString& texto1, const QString& texto2, bool opcion3,
                                   bool opcion4, DestinoImpresion destino) = 0;
};

// The test print: the report to the destination, with the company's name as a formula. A
// report that cannot print is told to the operator in a box; the save road goes on.
class ImpresionTestigo : public ImpresionComprobantes {
 public:
  void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                           const QString& IdComplemento, const QString& Reporte,
                           QStringList& Formulas, QString& Seleccion, QStringList& Encabezado, bool,
                           bool, const QString&, const QString&, bool, bool,
                           DestinoImpresion destino) override;
};
// The name app/ installs today.
using ImpresionNoDisponible = ImpresionTestigo;

// The installed service (ImpresionTestigo until one is installed; nullptr restores it).
ImpresionComprobantes& gImpresionComprobantes();
void InstalaImpresionComprobantes(std::unique_ptr<ImpresionComprobantes> servicio);

// The program's printing at start-up: the report engine over gDB's connection, the session's
// printing service (program folder, release) reaching it, and the test print.
void InstalaImpresion(ServiciosSesion& servicios);

}  // namespace vwin
