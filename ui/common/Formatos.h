#pragma once
#include <QString>
#include <QVariant>

// Number, money, date and time formats of the shared module.

// Money text of an amount written in the regional format. decimales: a count; -1 the session's
// decimals; 0 the locale's currency digits; -2 none; -3 the text unchanged. Halves go to the
// even digit. A width above 0 right-aligns the text in it (at most 25; *ancho learns the cut).
QString FmtMoneda(const QString& importe, int decimales, bool separadorMiles = false,
                  int ancho = 0);
QString FmtMoneda(const QString& importe, int decimales, bool separadorMiles, int* ancho);

// Format texts of dates and times.
QString FmtFechaHora();  // "dd/mm/yy hh:mm"
QString FmtFecha();      // "dd/mm/yy"
QString FmtHora();       // "hh:mm"

// Minutes of a time ("10:30") or, with esHora, of a duration "hours:minutes" ("2:30" -> 150,
// "3" -> 180). An empty text takes the hours and minutes texts.
double HoraAMinutos(const QString& texto, const QString& horasTexto = QString(),
                    const QString& minutosTexto = QString(), bool esHora = false);

// Minutes as "hh:mm" with the separator of the setting SeparadorHora (":" when empty or with
// forzarDosPuntos); "." gives decimal hours ("1.50") and leaves horas and resto untouched.
QString MinutosAHora(const QVariant& minutos, long& horas, long& resto,
                     bool forzarDosPuntos = false);
QString MinutosAHora(const QVariant& minutos, bool forzarDosPuntos = false);

// "," or ".": the system's decimal separator.
QString ObtieneSeparadorDecimal();
