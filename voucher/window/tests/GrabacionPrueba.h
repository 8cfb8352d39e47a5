#pragma once
// A fresh demo database with the session of its administrator, the numbering and ledger
// services of the program, and a stand-in window with the demo's voucher types: header boxes
// and grid lines are filled with the values line entry leaves in them.

#include "data/testing/BaseDatosPrueba.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QMap>

class GrabacionPrueba : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A voucher on screen: type, number (8 digits, branch 0001, letter X), date, warehouse.
  void cabecera(const QString& tc, const QString& numero, const QString& fecha = "15/03/2026",
                const QString& deposito = "1");
  // A line of an article of the demo in its stock unit (1), or with extra cells.
  void linea(const QString& articulo, const QString& cantidad,
             const QMap<int, QString>& otras = {});
  void ponCantidad(long fila, const QString& cantidad);

  // The save or annulment the way the commands call it; the flags are the dispatcher's.
  void graba();   // a new voucher
  void cambia();  // the stored voucher on screen, changed
  void anula();   // the stored voucher on screen, annulled
  void actualiza();

  long cuenta(const QString& desdeDonde);  // SELECT COUNT(*) FROM ...
  // SQLite's own text on the database file (triggers the server dialect cannot say).
  void directo(const char* sql);
  QString clave() const { return "0001" + numero_ + "X"; }

  vwin::testing::VentanaPrueba v;

 private:
  QString numero_;
  QString ruta_;
};
