/*
 * Builds the selection formula and chooses the report that prints a voucher's ledger entries. The
 * voucher's type, branch, number and letter form the base condition, to which a nonzero Periodo
 * adds period, month and entry number. The output destination is set on the shared printing engine
 * before the report runs, so that the run goes where the caller asked.
 */
#include "accounting/ImprimirAsiento.h"

#include "accounting/Comun.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"

using namespace contab;

namespace {

// Gives the left side of one comparison: Campo("TC") yields {MV_ASIENTOS.TC} = and the caller
// appends the value, already quoted or numeric.
QString Campo(const char* nombre) {
  return QStringLiteral("{MV_ASIENTOS.") + QString::fromLatin1(nombre) + QStringLiteral("} = ");
}

// Numbers enter the formula as numbers: a text there would change what it selects.
QString NumeroFormula(const QString& valor) { return QString::number(Entero(valor)); }

}  // namespace

void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                     const QString& Letra, const QString& MesOperativo,
                     const QString& NumeroAsiento, const QVariant& Periodo, bool ConCentroCosto,
                     bool EnPantalla, bool Formato80mm) {
  const QString comprobante = Campo("TC") + Texto(vb::Trim(TC)) + QStringLiteral(" AND ") +
                              Campo("SUCURSAL") + Texto(vb::Trim(Sucursal)) +
                              QStringLiteral(" AND ") + Campo("NUMERO") + Texto(vb::Trim(Numero)) +
                              QStringLiteral(" AND ") + Campo("LETRA") + Texto(vb::Trim(Letra));
  QString seleccion;
  if (vb::Val(Periodo) == 0) {
    seleccion = comprobante;
  } else {
    // Entry numbers are counted per month and period, so the number alone would not single out an
    // entry.
    seleccion = Campo("PERIODO") + Texto(Periodo) + QStringLiteral(" AND ") + comprobante +
                QStringLiteral(" AND ") + Campo("MES_OPERATIVO") +
                (vb::Trim(MesOperativo).isEmpty() ? QString() : NumeroFormula(MesOperativo)) +
                QStringLiteral(" AND ") + Campo("NUMERO ASIENTO") +
                NumeroFormula(vb::Trim(NumeroAsiento));
  }
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  motor.SetDestinoSalida(EnPantalla ? motor.DestinoPantalla() : motor.DestinoImpresora());
  motor.SetOpcionBooleana(true);
  QString reporte = QStringLiteral("Asientos");
  // Three slots are passed whichever report is chosen; the first is filled for cost centres and
  // the others stay empty.
  QStringList subreportes = {QString(), QString(), QString()};
  // The cost-centre report wins: with both flags set, the 80 mm layout is not used.
  if (ConCentroCosto) {
    reporte = QStringLiteral("AsientoCCosto");
    subreportes[0] = QStringLiteral("AsientoSueldosCC");
  } else if (Formato80mm) {
    reporte = QStringLiteral("Asientos_80mm");
  }
  // The company name as a literal of the report's formula: its apostrophes doubled.
  const QString empresa = QStringLiteral("EMPRESA = ") + Texto(Cfg(QStringLiteral("NOMBRE")));
  // The rows come through the engine's installed source: no connection text (and no password)
  // is handed over.
  motor.ImprimeReporte(reporte, {QString()}, seleccion, QString(),
                       {empresa, QStringLiteral("ENQUEMONEDA = '1'")}, subreportes);
  motor.ValorCierre(10);
}
