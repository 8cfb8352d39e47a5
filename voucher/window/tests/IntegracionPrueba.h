#pragma once
// The window's parts run one after the other on a fresh demo database: a stand-in window
// whose save, load and number proposal are the real ones, driven through the commands with
// scripted boxes, and the stock rows and balances read back.

#include "data/testing/BaseDatosPrueba.h"
#include "voucher/window/CargaComprobante.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/GrabacionComprobante.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QList>
#include <QStringList>

namespace vwin::testing {

class VentanaIntegrada : public VentanaPrueba {
 public:
  VentanaIntegrada();

  void Inicializa() override;
  void AsignarNumeroComprobante() override;
  void ActualizarDatos() override;
  void AbrirRecordset(const QString& tabla) override;
  void AsignarDatos() override;

  GrabacionComprobante grabacion{*this};
  CargaComprobante carga{*this};
  ComandosVentana comandos{*this};
  QStringList archivados;  // the reasons the auto-save file was moved aside under
};

class IntegracionPrueba : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A command of the bar, by its tag.
  void comando(const QString& tag);
  // NUEVO, the type chosen (its number proposed), the header's date, reason and warehouse.
  void nuevo(const QString& tc, const QString& deposito = QStringLiteral("1"));
  // A line of an article of the demo as the line entry leaves it: the article's cells, its
  // quantity, the lot list (column 24) and the serial or quantity list (column 25).
  void linea(const QString& articulo, const QString& cantidad,
             const QString& lotes = QStringLiteral("||"),
             const QString& series = QStringLiteral("||"));
  // 10 more of the paint in the central warehouse, under a lot after the demo's L-2026-01.
  void otroLoteDePintura();
  // The lots and serials of an outgoing line drawn from the stock of the header's warehouse
  // as the line entry accepts the proposal unseen (lowest lot first).
  void tomaDelStock(long fila);
  // F2 (GRABAR) confirmed; the test print and the positions declined when they are asked.
  void grabar(bool preguntaPosiciones);
  // The stored voucher brought up by its number, as the field validation does for a change.
  void abre(const QString& tc, const QString& clave);
  // F10 (BORRAR) confirmed twice; conExito: the success message is expected.
  void borrar(bool conExito);

  // The voucher's stored rows, each as the texts of its columns (the write time and the row
  // number left out), in the order they were written.
  QList<QStringList> filas(const QString& tc, const QString& clave);
  // The balance of an article in a warehouse (and lot) from the balance view.
  double saldo(const QString& articulo, const QString& deposito, const QString& lote = QString());
  long cuenta(const QString& desdeDonde);
  // SQLite's own text on the database file (triggers the server dialect cannot say).
  void directo(const char* sql);

  VentanaIntegrada v;
  QString ruta_;
};

}  // namespace vwin::testing
