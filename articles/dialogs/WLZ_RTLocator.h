#pragma once
// The warehouse layout: the shape of a position code (four levels with their widths, titles,
// phrases and plurals), loaded once at start-up, and the candidate positions of an article.

#include <QString>
#include <QStringList>

#include <array>

struct LayoutDeposito {
  std::array<qint16, 4> Ancho{};
  qint16 AnchoTotal = 0;
  // The position of the last character of each level in a position code.
  std::array<qint16, 4> Fin{};
  qint16 LongitudCodigo = 0;
  std::array<QString, 4> Titulo;
  std::array<QString, 4> Frase;
  std::array<QString, 4> Plural;
};

// The layout values for the rest of the run.
LayoutDeposito& gLayout();

// Writes the layout keys that are blank and loads the layout (once, at start-up). A fault
// (a setting that cannot be read or written, an overflow) is raised to the caller; the values
// after the failing step keep what they held.
void InicializaLayout();
void CargaConfigLayout();

// Every word with its first letter in upper case and the others in lower case.
QString TextoPropio(const QString& texto);

// The positions of the warehouse (stored form) where the article may go, most specific first:
// those of the article, of its family and each ancestor family, of its type and of its rubro;
// the generic positions only when none of those gives one. Posiciones always ends with one
// empty entry; no code is listed twice and PosicionExcluida never.
void ObtienePosicionesArticulo(const QString& IdArticulo, const QString& IdDeposito,
                               QStringList& Posiciones, const QString& PosicionExcluida);
