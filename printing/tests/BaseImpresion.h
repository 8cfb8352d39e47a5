#pragma once
// A fresh suite database with saved vouchers of each family (receipt with lots, series and
// dispatches, work order with tasks, retail delivery note from an order, adjustment), and the
// print rows a run leaves for a workstation.

#include "data/testing/BaseDatosPrueba.h"
#include "printing/GeneraAuxiliarComprobantes.h"

#include <QMap>
#include <QStringList>

class BaseImpresion : public BaseDatosPrueba {
 public:
  using Fila = QMap<QString, QString>;

 protected:
  void SetUp() override;

  // One voucher of the fixture, as the e-mail of a saved voucher calls the run.
  impresion::ResultadoImpresion imprime(QString tc, const QString& idComprobante,
                                        const impresion::EstacionImpresion& estacion,
                                        const QString& idTarea = QString(), bool conserva = false);
  impresion::ResultadoImpresion imprime(const QString& tc, const QString& idComprobante) {
    return imprime(tc, idComprobante, estacion_);
  }

  // The workstation's rows of a voucher in ID order: the named columns that are not Null,
  // numbers as the program writes them ("10,5").
  QList<Fila> filas(const QString& tc, const QString& idComprobante,
                    const QString& usuario = QString());
  // Compares each row with its expected columns; a column not named must be Null (numbers 0).
  void comparaFilas(const QList<Fila>& reales, const QList<Fila>& esperadas);
  QStringList tipos(const QString& tc, const QString& idComprobante);

  impresion::EstacionImpresion estacion_{QStringLiteral("PC1|juan"), QStringLiteral("PC1|JUAN")};
};

// The columns of AUX_MV_CPTE a row carries besides its key.
extern const QStringList kColumnasFila;
