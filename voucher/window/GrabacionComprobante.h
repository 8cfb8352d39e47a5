#pragma once
// The save of the voucher on screen as one transaction, and its annulment.

#include "platform/vb/StepRunner.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace grid {
class FlexGrid;
}

namespace vwin {

class VentanaComprobante;
class TransaccionLote;
struct DatosComprobante;
struct ErroresLote;

class GrabacionComprobante {
 public:
  explicit GrabacionComprobante(VentanaComprobante& v) : v_(v) {}
  // Saves a new or changed voucher, or annuls one (mEsAlta, mEsModificacion, mEsBaja); the
  // outcome is only in mHayError and mCpteDuplicado.
  void ActualizarDatos();

 private:
  // What the save sends: the old rows' deletes first, then the statements in order.
  struct Lote {
    QString inicio;  // a change: what runs in the transaction before the lines are posted
    QString borrado;
    QStringList sentencias;
    QString auditoria;
    QStringList devoluciones;  // a part's change: its returns follow its new rows
    QString empresaCopia;      // a transfer's change: the company that holds its earlier copy
    QStringList partes;        // what is sent, in turn
    std::unique_ptr<grid::FlexGrid> ajusteSI;  // the lines an SI voucher posts
    QString tcOrigenCopia, cpteOrigenCopia;    // the origin the copy's local side posts
    // The whole text, as a failure records it.
    QString texto() const;
  };

  void Graba(const DatosComprobante& leidos);
  // A new voucher on the embedded engine: opens the transaction and puts the first free
  // number on the voucher (and on screen); false when nothing is to be sent.
  bool TomaNumeroLibre(DatosComprobante& d, Lote& lote, TransaccionLote& transaccion);
  // Builds the command text; false when nothing is to be sent (a refusal already said why).
  bool PreparaLote(const DatosComprobante& d, Lote& lote, TransaccionLote& transaccion);
  void Posteo(const DatosComprobante& d, Lote& lote);
  void EnviaLote(const DatosComprobante& d, const Lote& lote, TransaccionLote& transaccion);
  // The server refused the command text: recorded, and shown unless the number was taken.
  void Rechazo(const QString& texto, ErroresLote& errores);

  VentanaComprobante& v_;
};

// The answer of the save's and the annulment's error handler: the error is shown under
// "ACTUALIZAR DATOS"; Retry repeats the step, any other answer leaves, because a batch with a
// step left out would be saved as if whole. Call inside a catch block.
vb::ErrorAnswer AlFallarActualizarDatos(VentanaComprobante& v);

}  // namespace vwin
