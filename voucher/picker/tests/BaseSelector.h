#pragma once
// The demo company with vouchers of every kind the picker lists, and a run of the picker's
// query without its window.

#include "data/testing/BaseDatosPrueba.h"
#include "voucher/picker/ConsultaComprobantes.h"

#include <QStringList>

class BaseSelector : public BaseDatosPrueba {
 protected:
  void SetUp() override;

  struct Corrida {
    vpick::ResultadoConsulta resultado;
    vpick::ListaComprobantes lista;
    QString filtro;  // the caller's filter after the run
    // Column n (from 1) of every row, in the list's order.
    QStringList Columna(int n) const;
  };
  Corrida corre(const QString& TC, const QString& filtro = QString(),
                const QString& nombre = QStringLiteral("Buscar por nombre..."),
                const QString& numero = QStringLiteral("Buscar por Numero..."));
};
