#pragma once
// A fresh suite database with a receipt paid in cash, by cheque, by card and with a credit note,
// a payment order in foreign currency with its retentions, and a payment order whose applied
// invoices outnumber its ledger lines; and the print rows a run leaves for a workstation.

#include "data/testing/BaseDatosPrueba.h"
#include "printing/GeneraAuxiliarRecibo.h"

#include <QMap>
#include <QStringList>

class BaseRecibos : public BaseDatosPrueba {
 public:
  using Fila = QMap<QString, QString>;

 protected:
  void SetUp() override;
  void TearDown() override;

  impresion::ResultadoImpresion genera(const QString& tc, const QString& id, const QString& cuenta,
                                       qint32 copias = 1, qint32 items = -1,
                                       const QString& puesto = QString());

  // Rows of MV_APLICACION: "(CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN,
  // SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE)".
  void aplica(const QString& valores);
  // The workstation's rows of a voucher in ID order: Tipo and the columns that are not Null.
  QList<Fila> filas(const QString& tc, const QString& id, const QString& puesto = kPuesto);
  // Each row against its expected columns; a column not named must be Null.
  void comparaFilas(const QList<Fila>& reales, const QList<Fila>& esperadas);

  static inline const QString kPuesto = QStringLiteral("PC1|JUAN");
  static inline const QString kRecibo = QStringLiteral("   100001234A");
  static inline const QString kOrden = QStringLiteral("   100000055X");
  static inline const QString kOrdenAplicada = QStringLiteral("   100000056X");
  static inline const QString kProveedor = QStringLiteral("2.1.01.001");
  QStringList formulas_{QString()};
};
