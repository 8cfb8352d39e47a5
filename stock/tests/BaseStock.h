#pragma once
// A fresh demo database per test, the session values a posting reads, fake numbering and
// ledger services, and helpers to fill grid lines, post and read the stored rows back.

#include "data/testing/BaseDatosPrueba.h"
#include "stock/ClsCmnCptes.h"
#include "stock/GrillaStock.h"
#include "stock/ParametrosPosteo.h"

#include <QList>
#include <QMap>
#include <QStringList>

class BaseStock : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The grid with one more line: column -> text.
  void linea(const QMap<int, QString>& celdas);
  // A header as the voucher window passes it.
  stock::ParametrosPosteo parametros(const QString& tc, const QString& numero = "000100000005X");
  // Posts the grid; true when the run gave statements.
  bool postea(stock::ParametrosPosteo& p);
  // Runs the statements as the save does, in one transaction; true when committed.
  bool graba(const QString& sqlTemp);
  // The rows of a voucher, in sequence order, with the columns asked for, as texts.
  QList<QStringList> filas(const QString& tc, const QString& numero, const QString& columnas);
  // Fails the test unless the rows are exactly those expected.
  void comparaFilas(const QList<QStringList>& obtenidas, const QList<QStringList>& esperadas);

  stock::Grilla grilla_;
  QString numeroPE_ = QStringLiteral("00000001");
  QStringList asientos_;  // ledger kinds asked for
  int fallasNumero_ = 0;  // numbering requests that fail before one succeeds
};
