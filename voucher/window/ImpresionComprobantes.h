#pragma once
// The printing of a saved voucher with its report. The printing road installs its service
// from app/; until then the window tells the operator that printing is not available.

#include <QString>
#include <QStringList>

#include <memory>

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

// The service of an installation without voucher printing: it says so and prints nothing.
class ImpresionNoDisponible : public ImpresionComprobantes {
 public:
  static QString Mensaje();
  void ImprimirComprobante(const QString&, const QString&, const QString&, const QString&,
                           QStringList&, QString&, QStringList&, bool, bool, const QString&,
                           const QString&, bool, bool, DestinoImpresion) override;
};

// The installed service (ImpresionNoDisponible until one is installed; nullptr restores it).
ImpresionComprobantes& gImpresionComprobantes();
void InstalaImpresionComprobantes(std::unique_ptr<ImpresionComprobantes> servicio);

}  // namespace vwin
