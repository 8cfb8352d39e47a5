#pragma once
// The month calendar and the date mask of the lookup's date mode, without widgets: month
// names, the 42 day buttons of a month (7 columns Sunday first, 6 rows) and the masked
// editing of a "dd/mm/yyyy" box.

#include <QDate>
#include <QString>

#include <array>

QString NombreMes(int Nromes);         // "Enero" ... "Diciembre"; empty outside 1 to 12
int Nromes(const QString& NombreMes);  // ignoring case; 0 for any other text
int CantidadDeDiasDelmes(int Mes, int año);

// The buttons of a month: caption "." for a button outside the month.
struct DiaCalendario {
  QString caption;
  bool habilitado = false;
  bool finDeSemana = false;
};
std::array<DiaCalendario, 42> ArmaMes(int Mes, int año);

// A text read day first (d/m/yyyy, dd/mm/yyyy); invalid when it is no date.
QDate LeeFechaDiaPrimero(const QString& texto);

// The box after a key of the date mask: the text padded or cut to 10 characters with "/" at
// positions 3 and 6, a digit written at the caret (skipping the slashes), Backspace blanking
// the character before it, anything else only rewriting the mask. A date that the host's
// box began (its first digit) goes on from where the box left the caret. caret is the box's caret
// (counted from 0) before the key and after it; -1 after it leaves the caret where the
// rewritten box puts it.
struct MascaraFecha {
  QString texto;
  int caret = 0;
};
MascaraFecha AplicaMascaraFecha(const QString& texto, int caret, int KeyAscii, int maxLength = 10);
