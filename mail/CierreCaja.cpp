/*
 * Prints the report of one cash closure, on screen or into a file. ImprimeCierreCaja first makes
 * the compiled-in report definitions available, then sets the destination on the shared print
 * engine, and last passes it the selection built from the closure number with the company name as
 * a formula.
 */
#include "mail/CierreCaja.h"

#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "printing/NombreReporte.h"
#include "session/ModConfiguracion.h"

#include <QRegularExpression>

// Stays outside the namespace: Q_INIT_RESOURCE declares a function that must be global, and inside
// mail it would not link.
static void IniciaInformesCorreo() { Q_INIT_RESOURCE(informesCorreo); }

namespace mail {

void InstalaInformesCorreo() {
  // The local static runs the registration on the first call only, so repeated prints cost
  // nothing.
  static const bool hecho = (IniciaInformesCorreo(), true);
  (void)hecho;
}

// " 12 " ends the formula with 12, while A'1 ends it with 'A''1', the inner quote doubled so the
// text stays closed.
QString SeleccionCierre(const QString& IdCierre) {
  static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
  const QString id = IdCierre.trimmed();
  // Anything but a number stays a text: it cannot widen the selection.
  const QString valor = numero.match(id).hasMatch()
                            ? id
                            : QLatin1Char('\'') + QString(id).replace(u'\'', QStringLiteral("''")) +
                                  QLatin1Char('\'');
  return QStringLiteral("{V_MV_CIERRECAJA.IDCIERRE}= ") + valor;
}

void ImprimeCierreCaja(const QString& IdCierre, const QString& archivo, int tipo) {
  InstalaInformesCorreo();
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  if (archivo.isEmpty()) {
    motor.SetDestinoSalida(motor.DestinoPantalla());
  } else {
    motor.AsignaOpcion(QStringLiteral("PrintFileName"), archivo);
    motor.AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(tipo));
    motor.SetDestinoSalida(motor.DestinoArchivo());
  }
  const QString reporte = impresion::NombreReporte(QStringLiteral("RP_CIERRECAJA"), QString());
  const QString empresa =
      impresion::FormulaReporte(QStringLiteral("empresa = "), Cfg(QStringLiteral("NOMBRE")));
  motor.ImprimeReporte(
      // the engine reads through its installed source: no password leaves the connection
      reporte, {QString()}, SeleccionCierre(IdCierre), QString(),
      {empresa, QString(), QString(), QString(), QString()},
      {QStringLiteral("rp_cierrecajasr"), QStringLiteral("rp_cierrecajasrc"), QString()});
}

}  // namespace mail
