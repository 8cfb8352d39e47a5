#pragma once
// What the crash, concurrency and bad-input tests share: a workstation on a database file,
// a receipt of lot and serial articles on the stand-in window, the window's save command and
// save on it, and the checks of a file after the stations are gone.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/DialogHook.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QString>
#include <QStringList>

namespace choque_prueba {

using vwin::testing::VentanaPrueba;

// The receipt type the stations save.
inline const QString kTipo = QStringLiteral("IR");

// Every box shown, answered as an operator who saves and then leaves: Yes to the save's
// confirmation, abort on an error box, No to any other question, OK otherwise.
class CajasAnotadas : public dialogs::DialogHook {
 public:
  CajasAnotadas() { dialogs::installHook(this); }
  ~CajasAnotadas() override { dialogs::removeHook(this); }
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  bool inputBox(const QString&, const QString&, const QString&, QString*) override { return false; }
  QStringList vistas;  // "title: prompt"
};

// The session globals of the demo's administrator at branch 1, and gDB open on the file;
// waits for a few seconds while another station holds it.
bool AbreEstacion(const QString& ruta);

// The stand-in window with the type list, the command bar and the window's save installed
// (GrabacionComprobante); AsignarNumeroComprobante proposes the next number.
void PreparaVentana(VentanaPrueba& v);
// A receipt into warehouse 1: four lines (a plain article, two lots, two serials, a second
// plain article), six stock rows; marca goes into the observations and the lot and serial
// codes, so that every saved voucher can be told apart.
void LlenaComprobante(VentanaPrueba& v, const QString& marca, int variante);
inline constexpr int kFilasPorComprobante = 6;

struct Resultado {
  bool grabado = false;
  QString numero;   // NUMERO of the saved voucher
  QString mensaje;  // what the operator was shown when not saved
};
// The window's save command (F2) on the window: the confirmation, at most three calls of the
// save with a new number after each duplicate key, the entry archived after a save.
Resultado ComandoGrabar(VentanaPrueba& v, CajasAnotadas& cajas);

// Vouchers of the type partly present on gDB's file, one text each: a control row without
// stock rows or audit row, stock rows without control or audit row or not kFilas of them, an
// audit row without rows.
QStringList ComprobantesIncompletos(int filas = kFilasPorComprobante);
// PRAGMA integrity_check of the file, read straight with the engine.
QString Integridad(const QString& ruta);
// The observations of every voucher of the type: NUMERO -> ControladoPor of its rows (one
// text when they all agree, else the texts joined by "|").
QMap<QString, QString> Observaciones();

// A fresh demo database file, and the user's state folder (the auto-save entries of this
// process and of the stations it starts) in the temporary folder.
class BaseEstaciones : public BaseDatosPrueba {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString ruta_;
};

}  // namespace choque_prueba
