#pragma once
// A fresh demo database per test, opened on gDB, with helpers for settings and rows.

#include "data/testing/BaseDatosPrueba.h"

#include <QString>
#include <QWidget>

#include <functional>

// Runs accion on the modal dialog once it is shown (the load may yield before the show).
void AlMostrarse(std::function<void(QWidget*)> accion);

class BaseDialogos : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  void quitaCfg(const QString& clave);
  // A balance row of the article in a position of the central warehouse, through a stock row.
  void saldo(const QString& posicion, const QString& articulo, const QString& unidad,
             const QString& cantidad);
};
