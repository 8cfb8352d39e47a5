/*
 * Writes whole numbers and money amounts out in Spanish words. Amount text is first split by
 * LeeImporte into sign, whole digits and cents; the whole part then goes through the qint64
 * overload of ConvierteNumeroEnLetras, which loads the shared word tables and hands the magnitude
 * to Palabras. That cuts the number into blocks below 10^12, then into groups of three digits, and
 * joins their words. The tables must be filled before a group is worded, which that overload sees
 * to. Cents stay digits, as in "con 56/100".
 */
#include "ui/common/ImporteEnLetras.h"

#include <QStringList>

#include "ui/common/Formatos.h"

namespace {

QStringList gUnidades, gDecenas, gDecenasY, gOnceQuince, gCentenas;

// A whole amount read from text: sign, whole part and up to two cent digits (cut, not rounded).
struct ImporteLeido {
  bool valido = false;
  bool negativo = false;
  QString entero;  // digits only, no sign
  bool conSeparador = false;
  QString centavos;  // the two cent digits as written, padded with zeros
};

// Reads "-1.234,56" style text: blanks removed, the grouping character skipped, the decimal
// separator splits whole part and cents. Anything else makes the text unreadable.
ImporteLeido LeeImporte(const QString& texto, QChar decimal) {
  ImporteLeido r;
  // With a decimal comma, "-1.234,56" reads as negative, entero "1234" and centavos "56". Where
  // the grouping characters stand is not checked.
  const QChar agrupa = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
  QString s = texto;
  s.remove(QLatin1Char(' '));
  int i = 0;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
    r.negativo = s[i] == QLatin1Char('-');
    ++i;
  }
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    if (c.isDigit() && c.unicode() < 128) {
      if (r.conSeparador) {
        if (r.centavos.size() < 2) r.centavos += c;
      } else {
        r.entero += c;
      }
    } else if (c == decimal && !r.conSeparador) {
      r.conSeparador = true;
    } else if (c == agrupa && !r.conSeparador) {
      continue;
    } else {
      // A second decimal separator, or a grouping character after the first one, also ends here;
      // the fresh object drops what was read so far.
      return ImporteLeido{};
    }
  }
  while (r.centavos.size() < 2) r.centavos += QLatin1Char('0');
  // A separator without whole digits is enough, so ",50" is valid with an empty entero, which
  // callers take as 0.
  r.valido = !r.entero.isEmpty() || r.conSeparador;
  return r;
}

// Words of one group, 0 to 999, with loose blanks that the caller squeezes out; 0 gives only
// blanks.
QString PalabrasGrupo(int grupo) {
  const int h = grupo / 100, t = (grupo / 10) % 10, u = grupo % 10, tu = grupo % 100;
  QString decenas, unidades;
  // 11 to 15 have words of their own. Other numbers with a unit join two parts: 16 is "dieci" +
  // "seis", 42 is "cuarenta y " + "dos", and 5 takes the empty first entry of gDecenasY.
  if (u != 0 && tu >= 11 && tu <= 15) {
    decenas = gOnceQuince[tu - 11];
  } else if (u != 0) {
    unidades = gUnidades[u];
    decenas = gDecenasY[t];
  } else {
    decenas = gDecenas[t];
  }
  // Exactly 100 is "cien", kept at index 10; 101 to 199 use "ciento".
  const QString centenas = grupo == 100 ? gCentenas[10] : gCentenas[h];
  return centenas + QLatin1Char(' ') + decenas + unidades + QLatin1Char(' ');
}

// Words of 0 < n < 10^12, four groups of three digits.
QString PalabrasHastaBillon(quint64 n) {
  int grupos[4];
  quint64 resto = n;
  // Lowest group first: 1234567 gives 567, 234, 1, 0.
  for (int& g : grupos) {
    g = int(resto % 1000);
    resto /= 1000;
  }
  int mayor = 0;
  for (int g = 0; g < 4; ++g)
    if (grupos[g] != 0) mayor = g;
  QString texto;
  // Built from right to left by prepending. Zero groups below the highest are visited too, because
  // the word for millions is added at group 1: 1000005 needs it although its thousands are 0.
  for (int g = 0; g <= mayor; ++g) {
    texto.prepend(PalabrasGrupo(grupos[g]));
    if ((g == 0 || g == 2) && g + 1 <= 3 && grupos[g + 1] != 0)
      texto.prepend(QStringLiteral(" mil "));
    if (g == 1 && n > 999999)
      texto.prepend(n > 1999999 ? QStringLiteral(" millones ") : QStringLiteral("un millon "));
  }
  texto = texto.simplified();
  // From 1000000 to 1999999 the loop writes "un millon" and then group 2 adds its own "un", so one
  // is dropped.
  if (texto.startsWith(QStringLiteral("un un millon"))) texto.remove(0, 3);
  // 1000 is "mil", not "un mil". The blank after "mil" in the second test keeps "un millon" from
  // matching.
  if (texto == QStringLiteral("un mil") || texto.startsWith(QStringLiteral("un mil ")))
    texto.remove(0, 3);
  return texto;
}

QString Palabras(quint64 n) {
  constexpr quint64 kBillon = 1000000000000ULL;
  if (n < kBillon) return PalabrasHastaBillon(n);
  // Beyond twelve digits the billions are worded on their own instead of being dropped.
  const quint64 billones = n / kBillon, resto = n % kBillon;
  // 2000000000005 becomes "dos billones cinco". The recursion goes one level deep at most, since a
  // quint64 holds fewer than 10^8 of these units.
  QString texto = billones == 1 ? QStringLiteral("un billon")
                                : Palabras(billones) + QStringLiteral(" billones");
  if (resto > 0) texto += QLatin1Char(' ') + PalabrasHastaBillon(resto);
  return texto;
}

}  // namespace

void CargaTablaNumeros() {
  // gUnidades doubles as the mark that the tables are loaded, so repeated calls cost nothing.
  // Positions matter: PalabrasGrupo indexes the lists by digit, and gOnceQuince by the number less
  // 11.
  if (!gUnidades.isEmpty()) return;
  gUnidades = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
  gDecenas = {"",          "diez",    "veinte",  "treinta", "cuarenta",
              "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
  gDecenasY = {
      "",           "dieci",      "veinti",     "treinta y ", "cuarenta y ", "cincuenta y ",
      "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
  gOnceQuince = {"once", "doce", "trece", "catorce", "quince"};
  gCentenas = {"",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
               "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos",
               "cien"};
}

QString ConvierteNumeroEnLetras(qint64 numero) {
  CargaTablaNumeros();
  const bool negativo = numero < 0;
  // The magnitude as unsigned so that the lowest value does not overflow.
  const quint64 n = negativo ? quint64(0) - quint64(numero) : quint64(numero);
  // Zero has no word in the tables and would come out blank.
  if (n < 1) return QStringLiteral("cero");
  QString texto = Palabras(n);
  if (negativo) texto.prepend(QStringLiteral("menos "));
  return texto.trimmed();
}

QString ConvierteNumeroEnLetras(const QString& numero) {
  const ImporteLeido leido = LeeImporte(numero, ObtieneSeparadorDecimal().at(0));
  if (!leido.valido) return QStringLiteral("cero");
  bool ok = false;
  qint64 n = leido.entero.isEmpty() ? 0 : leido.entero.toLongLong(&ok);
  // A whole part too large for qint64 reads as "cero"; cents are ignored here, so "12,90" with a
  // decimal comma gives "doce".
  if (!leido.entero.isEmpty() && !ok) return QStringLiteral("cero");
  return ConvierteNumeroEnLetras(leido.negativo ? -n : n);
}

QString ConvierteImporteEnLetras(const QString& importe, int ancho,
                                 const std::optional<QString>& moneda,
                                 const std::optional<QString>& /*centavos*/) {
  const QString parteMoneda =
      moneda ? QLatin1Char(' ') + moneda->trimmed() + QLatin1Char(' ') : QStringLiteral(" ");
  // Unreadable text leaves the defaults, entero 0 and no separator, and ends as "cero" with "con
  // 00/100".
  const ImporteLeido leido = LeeImporte(importe, ObtieneSeparadorDecimal().at(0));
  qint64 entero = 0;
  if (leido.valido && !leido.entero.isEmpty()) {
    bool ok = false;
    entero = leido.entero.toLongLong(&ok);
    if (!ok) entero = 0;
  }
  const QString palabras = ConvierteNumeroEnLetras(leido.negativo ? -entero : entero);
  auto sinBlancosFinales = [](QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
  };
  QString texto;
  // The ending depends on how the amount was written: with "pesos" and a decimal comma, "12,5"
  // gives "doce pesos con 50/100", "12,00" gives "doce pesos" and "12" gives "doce pesos con
  // 00/100".
  if (leido.conSeparador) {
    if (leido.centavos.toInt() >= 1)
      texto = sinBlancosFinales(palabras + parteMoneda + QStringLiteral("con ") + leido.centavos +
                                QStringLiteral("/100"));
    else
      texto = sinBlancosFinales(palabras + parteMoneda);
  } else {
    texto = sinBlancosFinales(palabras + parteMoneda) + QStringLiteral(" con 00/100");
  }
  // The last argument makes it cut longer text as well as pad shorter text, so the result is
  // exactly ancho characters.
  if (ancho > 0) texto = texto.leftJustified(ancho, QLatin1Char(' '), true);
  return texto;
}
