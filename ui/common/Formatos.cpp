/*
 * Turns amounts, durations and times into text and back, following the regional settings and the
 * session's own. Money text is converted to a currency value, rounded, formatted through a mask
 * built for the wanted decimals and then optionally padded; a failure there goes to InformaError,
 * whose answer steers the loop. Times are handled as a count of minutes: HoraAMinutos parses into
 * it and MinutosAHora writes it out, and in both an unreadable number counts as 0 instead of
 * raising an error.
 */
#include "ui/common/Formatos.h"

#include <cmath>

#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/common/EntornoComun.h"

namespace {
// `gCantidadDecimales` as a count; blank or unreadable is 0 (the locale's digits).
int DecimalesSesion() {
  bool ok = false;
  const int n = gCantidadDecimales.trimmed().toInt(&ok);
  return ok ? n : 0;
}
}  // namespace

QString FmtMoneda(const QString& importe, int decimales, bool separadorMiles, int* ancho) {
  if (decimales == -3) return importe;
  int cuenta = decimales == -1 ? DecimalesSesion() : decimales;
  // A session setting of 0 or blank lands here too, so it means the locale's digits; only -2
  // reaches the next line negative and gives no decimals.
  if (cuenta == 0) cuenta = qMax(0, gEntornoComun().digitosMoneda);
  if (cuenta < 0) cuenta = 0;  // -2: none
  const QString mascara =
      (separadorMiles ? QStringLiteral("###,###,###,###0.") : QStringLiteral("############0.")) +
      QString(cuenta, QLatin1Char('0'));
  QString texto;
  for (;;) {
    try {
      // Currency holds four decimals, so rounding stops at 4 even when the mask shows more digits.
      const vb::Currency valor = vb::Round(gUtiles().ConvierteMoneda(importe), qMin(cuenta, 4));
      texto = vb::Format(QVariant::fromValue(valor), mascara);
      break;
    } catch (const vb::RuntimeError& e) {
      const int r = InformaError(e, 18, QStringLiteral("FmtMoneda"));
      // 4 tries the conversion again; 5 goes on with an empty text, which is still padded below;
      // any other answer returns at once without padding.
      if (r == 4) continue;
      if (r == 5) break;
      return QString();
    }
  }
  // The mask ends in a point even with no decimals, so 1234 would otherwise keep a bare separator
  // at its end.
  if (cuenta == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(','))))
    texto.chop(1);
  if (ancho && *ancho > 0) {
    if (*ancho > 25) *ancho = 25;
    texto = gUtiles().RellenaIzquierda(texto, *ancho);
  }
  return texto;
}

QString FmtMoneda(const QString& importe, int decimales, bool separadorMiles, int ancho) {
  // The pointer is to this call's own copy, so the cut to 25 is not seen by the caller.
  return FmtMoneda(importe, decimales, separadorMiles, &ancho);
}

QString FmtFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FmtFecha() { return QStringLiteral("dd/mm/yy"); }
QString FmtHora() { return QStringLiteral("hh:mm"); }

namespace {

double Numero(const QString& texto) {
  try {
    return vb::Val(texto);
  } catch (const vb::RuntimeError&) {
    return 0;
  }
}

// Hours typed with the regional decimal comma ("1,5") count as typed; the point always counts,
// as the decimal hours the program writes carry it.
double Horas(const QString& texto) {
  if (vb::Regional::current().decimalSeparator != QLatin1Char(',')) return Numero(texto);
  return Numero(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')));
}

double MinutosDeDuracion(const QString& texto) {
  const int dosPuntos = texto.indexOf(QLatin1Char(':'));
  // Without a colon the text is decimal hours: "1.5" gives 90.
  if (dosPuntos < 0) return Horas(texto) * 60;
  return Horas(texto.left(dosPuntos)) * 60 + Numero(texto.mid(dosPuntos + 1));
}

}  // namespace

double HoraAMinutos(const QString& texto, const QString& horasTexto, const QString& minutosTexto,
                    bool esHora) {
  if (esHora) return MinutosDeDuracion(texto);
  // Reached only for a time of day: with esHora the two separate texts are not read.
  if (!texto.isEmpty()) {
    try {
      if (vb::IsDate(texto)) {
        const QTime hora = vb::CDate(texto).time();
        return hora.hour() * 60 + hora.minute();
      }
    } catch (const vb::RuntimeError&) {
    }
    // Text that is no valid time still counts as a duration, for instance "30:15" as 30 * 60 + 15
    // = 1815.
    return MinutosDeDuracion(texto);
  }
  const double horas = Numero(horasTexto), minutos = Numero(minutosTexto);
  return (horas > 0 || minutos > 0) ? horas * 60 + minutos : 0;
}

QString MinutosAHora(const QVariant& minutos, long& horas, long& resto, bool forzarDosPuntos) {
  // A setting without a row reads as a blank.
  QString separador = Cfg(QStringLiteral("SeparadorHora")).trimmed();
  if (forzarDosPuntos || separador.isEmpty()) separador = QStringLiteral(":");
  double valor = 0;
  try {
    valor = minutos.isNull() ? 0 : vb::toNumber(minutos);
  } catch (const vb::RuntimeError&) {
    valor = 0;
  }
  if (separador == QLatin1String(".")) {
    // Format may write the regional comma, while decimal hours carry a point everywhere: 90
    // minutes give "1.50".
    QString texto = vb::Format(valor / 60, QStringLiteral("#####.00"));
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  // Integer division as the original: the minutes rounded to a whole number first.
  const long total = long(vb::Round(valor));
  horas = total / 60;
  // 135 minutes split into 2 and 15, written "02:15".
  resto = total % 60;
  return vb::Format(qlonglong(horas), QStringLiteral("#####00")) + separador +
         vb::Format(qlonglong(resto), QStringLiteral("#####00"));
}

QString MinutosAHora(const QVariant& minutos, bool forzarDosPuntos) {
  long horas = 0, resto = 0;
  return MinutosAHora(minutos, horas, resto, forzarDosPuntos);
}

QString ObtieneSeparadorDecimal() {
  return vb::Regional::current().decimalSeparator == QLatin1Char(',') ? QStringLiteral(",")
                                                                      : QStringLiteral(".");
}
