#pragma once
// The demo database with its stored order and purchase order, voucher types of their own,
// the voucher grids laid out for a destination type, and golden rows to check them against.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/MedidaTexto.h"
#include "voucher/stored/CargaComprobante.h"

#include <QMap>
#include <QString>

struct MedidaFija : vgrid::MedidaTexto {
  long Ancho(const QString& texto) const override { return 100L * long(texto.size()); }
};

// Column -> text; every other column of the row must be empty.
using Fila = QMap<long, QString>;

class PruebaGuardados : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lays the three grids out as the voucher window does for the type.
  void disponeGrillas(const QString& tc);
  guardados::ArgumentosCarga argumentos(const QString& tc, const QString& id,
                                        const QString& destino);
  // The grid row against the golden row, naming each differing column.
  static void comparaFila(const grid::FlexGrid& g, long fila, const Fila& esperada);

  // A stored voucher of the fixture: header and lines of the sales ("V_") or purchase ("C_")
  // tables, columns given as SQL literals.
  void ponCabecera(const QString& prefijo, const QString& tc, const QString& id,
                   const QMap<QString, QString>& columnas = {});
  void ponLinea(const QString& prefijo, const QString& tc, const QString& id,
                const QMap<QString, QString>& columnas);
  void ponFila(const QString& tabla, QMap<QString, QString> columnas);

  grid::FlexGrid tareas_, lineas_, conceptos_;
  guardados::CargaComprobante carga_;
  MedidaFija medida_;
};
