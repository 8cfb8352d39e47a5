/*
 * Saves a voucher and its number as one batch. ActualizaTalonario is called twice: first, before
 * the batch, it only builds the register row into registro; second, after a save without error, it
 * moves the book directly in the database. A failed batch leaves the book where it was.
 */
#include "accounting/GrabacionNumerada.h"

#include "accounting/Comun.h"
#include "accounting/Talonarios.h"
#include "data/ModGrabacion.h"
#include "platform/vb/Strings.h"

using namespace contab;

ResultadoGrabacion GrabaComprobanteNumerado(const QString& TC, const QString& Sistema,
                                            const QString& Sucursal, const QString& Numero,
                                            const QString& Letra, const QStringList& Sentencias) {
  // ActualizaTalonario takes the next number and registers the one before it: for Numero 00000041
  // it gets 42, and the row holds 41.
  const QString siguiente = QString::number(Entero(Numero) + 1);
  QString tc = TC, letra = Letra, registro;
  ActualizaTalonario(tc, Sistema, Sucursal, siguiente, letra, true, registro, true, true);
  QStringList lote = Sentencias;
  lote << registro;
  bool hayError = false;
  long nroError = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript(lote, hayError, nroError, true, false, ejecutado, descripcion, false);
  ResultadoGrabacion r;
  if (!hayError) {
    QString directa;
    ActualizaTalonario(tc, Sistema, Sucursal, siguiente, letra, false, directa, false, false);
    r.estado = EstadoGrabacion::Grabado;
  } else if (nroError == 2627) {
    r.estado = EstadoGrabacion::NumeroTomado;
    r.mensaje = QStringLiteral("El número ") + Sucursal + QStringLiteral("-") + Numero +
                QStringLiteral("-") + letra + QStringLiteral(" del comprobante ") + vb::Trim(TC) +
                QStringLiteral(" ya fue grabado por otra estación; se toma el siguiente.");
  } else {
    r.mensaje = descripcion;
  }
  return r;
}
