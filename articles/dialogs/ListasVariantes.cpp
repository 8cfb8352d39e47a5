/*
 * Turns the bar and comma lists of the variant dialogs into arrays, and quantity texts into
 * Currency and back. A variant list is cut in two stages, first at the bars and then inside each
 * variant, and a fault in one variant goes to the error box without ending the whole read. The
 * arrays end with an empty element, so callers loop while i + 1 is below the size.
 */
#include "articles/dialogs/ListasVariantes.h"

#include "data/ModErrores.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

namespace {

const QString kRutina = QStringLiteral("ExtraeTalles_colores_sexo%");

[[noreturn]] void Malformada(const QString& texto) {
  throw vb::RuntimeError(5, QStringLiteral("Variante mal formada: ") + texto, kRutina);
}

// The variant texts between the bars, each trimmed; the last one must be closed too.
QStringList Variantes(const QString& lista, QString* sinCerrar) {
  // The leading bar is optional. "|A-B-C|D-E-F" gives "A-B-C" as a text and leaves "D-E-F" in
  // sinCerrar, since no bar closes it. An empty text between two bars is kept, and Partes later
  // reports it.
  QString resto = lista.trimmed();
  if (resto.startsWith(QLatin1Char('|'))) resto.remove(0, 1);
  QStringList textos;
  qsizetype barra = resto.indexOf(QLatin1Char('|'));
  if (barra < 0) {
    if (!resto.trimmed().isEmpty()) *sinCerrar = resto;
    return textos;
  }
  while (barra >= 0) {
    textos << resto.left(barra).trimmed();
    resto = resto.mid(barra + 1);
    if (resto.trimmed().isEmpty()) return textos;
    barra = resto.indexOf(QLatin1Char('|'));
  }
  *sinCerrar = resto;
  return textos;
}

// size, colour and sex of one variant text.
QStringList Partes(const QString& variante, const QString& separador) {
  // Cuts at the first two separators only: "M-ROJO-H" gives M, ROJO and H, while "M-AZUL-CLARO-H"
  // would give the sex "CLARO-H".
  const qsizetype primero = variante.indexOf(separador, 0, Qt::CaseInsensitive);
  if (primero < 0) Malformada(variante);
  const QString colorSexo = variante.mid(primero + separador.size());
  const qsizetype segundo = colorSexo.indexOf(separador, 0, Qt::CaseInsensitive);
  if (segundo < 0) Malformada(variante);
  return {variante.left(primero), colorSexo.left(segundo),
          colorSexo.mid(segundo + separador.size())};
}

}  // namespace

void DivideCadena(QString& texto, const QString& separador, QStringList& arreglo) {
  arreglo = QStringList{QString()};
  while (!texto.isEmpty()) {
    // An empty separator would be found at position 0 and remove nothing, so the loop would never
    // end; -1 takes the whole text as one part instead.
    const qsizetype pos =
        separador.isEmpty() ? -1 : texto.indexOf(separador, 0, Qt::CaseInsensitive);
    const QString parte = pos < 0 ? texto : texto.left(pos);
    arreglo.last() = parte;
    texto.remove(0, pos < 0 ? texto.size() : pos + separador.size());
    arreglo << QString();
  }
}

void ExtraeTalles_colores_sexo(const QString& lista, const QString& separador, QStringList& talles,
                               QStringList& colores, QStringList& sexos) {
  talles = colores = sexos = QStringList{QString()};
  QString sinCerrar;
  QStringList textos = Variantes(lista, &sinCerrar);
  // The unclosed text joins the end of the list so that its error is raised in its turn, after the
  // variants before it have been read.
  if (!sinCerrar.isEmpty()) textos << sinCerrar;
  const auto alFallar = [](int) {
    return vb::AnswerOfBox(InformaError(ErrorActual(), 18, kRutina));
  };
  vb::RunSteps(
      0, int(textos.size()) - 1,
      [&](int& i) {
        if (i == textos.size() - 1 && !sinCerrar.isEmpty())
          throw vb::RuntimeError(5, QStringLiteral("Variante sin cerrar: ") + sinCerrar, kRutina);
        // Partes may throw, so it runs before any array is written; the three arrays therefore
        // keep the same length when a variant is skipped.
        const QStringList p = Partes(textos[i], separador);
        talles.last() = p[0], colores.last() = p[1], sexos.last() = p[2];
        talles << QString(), colores << QString(), sexos << QString();
      },
      alFallar);
}

vb::Currency LeeCantidad(const QString& texto) {
  const QChar decimal = vb::Regional::current().decimalSeparator;
  const QString t = texto.trimmed();
  qsizetype i = 0;
  QString numero;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) numero += t[i++];
  bool digitos = false, coma = false;
  for (; i < t.size(); ++i) {
    if (t[i].isDigit()) {
      numero += t[i], digitos = true;
    } else if (t[i] == decimal && !coma) {
      numero += QLatin1Char('.'), coma = true;
    } else {
      break;
    }
  }
  if (!digitos) return vb::Currency();
  bool ok = false;
  const double valor = numero.toDouble(&ok);
  return ok ? vb::Currency::fromDouble(valor) : vb::Currency();
}

QString TextoCantidad(vb::Currency cantidad) { return cantidad.toString(); }

// Goes through Currency so that both overloads write the same quantity in the same way.
QString TextoCantidad(double cantidad) { return vb::Currency::fromDouble(cantidad).toString(); }
