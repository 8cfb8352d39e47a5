/*
 * Lays out months and masks typed dates as plain functions that keep no state between calls.
 * ArmaMes spreads a month over 42 cells, using CantidadDeDiasDelmes for its length and the weekday
 * of day 1 for its first cell. Month names and numbers convert both ways through one table, so the
 * calendar can read back the names it lists. AplicaMascaraFecha returns a whole new text and caret
 * for each key, and LeeFechaDiaPrimero parses the result.
 */
#include "ui/codelookup/Calendario.h"

#include <QStringList>

namespace {

const QStringList& meses() {
  static const QStringList m = {"Enero",      "Febrero", "Marzo",     "Abril",
                                "Mayo",       "Junio",   "Julio",     "Agosto",
                                "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return m;
}

QString enMascara(const QString& texto) {
  // Padding to ten characters makes positions 2 and 5 exist before they are overwritten.
  QString t = texto.left(10).leftJustified(10, u' ');
  t[2] = u'/';
  t[5] = u'/';
  return t;
}

}  // namespace

QString NombreMes(int n) { return n >= 1 && n <= 12 ? meses().at(n - 1) : QString(); }

int Nromes(const QString& nombre) {
  for (int i = 0; i < 12; ++i)
    if (meses().at(i).compare(nombre, Qt::CaseInsensitive) == 0) return i + 1;
  return 0;
}

int CantidadDeDiasDelmes(int Mes, int año) {
  if (Mes == 12) return 31;
  // Days up to the first of the next month, so February 2024 gives 29; an invalid month gives 0.
  const QDate d(año, Mes, 1);
  return d.isValid() ? int(d.daysTo(d.addMonths(1))) : 0;
}

std::array<DiaCalendario, 42> ArmaMes(int Mes, int año) {
  std::array<DiaCalendario, 42> out;
  const QDate primero(año, Mes, 1);
  const int dias = primero.isValid() ? CantidadDeDiasDelmes(Mes, año) : 0;
  // Qt numbers Sunday 7, which the remainder turns into 0. March 2024 begins on a Friday, so its
  // days fill cells 5 to 35.
  const int desde = primero.isValid() ? primero.dayOfWeek() % 7 : 0;  // Sunday 0
  for (int i = 0; i < 42; ++i) {
    DiaCalendario& d = out[size_t(i)];
    if (i < desde || i > desde + dias - 1) {
      d.caption = QStringLiteral(".");
      continue;
    }
    d.caption = QString::number(i - desde + 1);
    d.habilitado = true;
    d.finDeSemana = i % 7 == 0 || i % 7 == 6;
  }
  return out;
}

QDate LeeFechaDiaPrimero(const QString& texto) {
  const QStringList p = texto.trimmed().split(u'/');
  if (p.size() != 3) return {};
  bool okD = false, okM = false, okA = false;
  const int d = p[0].toInt(&okD), m = p[1].toInt(&okM), a = p[2].toInt(&okA);
  if (!okD || !okM || !okA || p[2].size() != 4) return {};
  return QDate(a, m, d);
}

MascaraFecha AplicaMascaraFecha(const QString& texto, int caret, int KeyAscii, int maxLength) {
  QString t = enMascara(texto);
  int nuevo = caret;  // any other key leaves the caret where it is
  if (KeyAscii >= '0' && KeyAscii <= '9') {
    // The digit goes at the caret (character caret + 1), past a slash.
    int p = caret + 1;
    if (p == 3) p = 4;
    if (p == 6) p = 7;
    if (p <= 10) t[p - 1] = QChar(KeyAscii);
    nuevo = p < maxLength ? p : -1;
  } else if (KeyAscii == 8) {
    // Backspace blanks the character before the caret, past a slash.
    int p = caret < 1 ? 1 : caret;
    if (p == 3) p = 2;
    if (p == 6) p = 5;
    if (p <= 10) t[p - 1] = u' ';
    nuevo = p - 1;
  }
  for (int i = 0; i < 10; ++i)
    if (i != 2 && i != 5 && !t.at(i).isDigit()) t[i] = u' ';
  return {t, nuevo};
}
