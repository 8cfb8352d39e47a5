#pragma once
// Small texts of the print data: the apostrophe test, a line's printed lot text from its lot
// list and the quantities per lot, the items of a list, and the rich-text vowel escapes.

#include <QString>
#include <QStringList>

namespace impresion {

bool TieneApostrofe(const QString& Texto);

// "?,?,?": n markers for bound values.
QString Marcas(qsizetype n);

// The lots whose quantity (same position) is above zero, each followed by one blank. Every
// character 255 is removed from Lotes in the caller's variable.
QString ArmaTextoLotes(QString& Lotes, const QString& Cantidades);

// The trimmed items of a "|" list, always ending with one empty element.
void DescomponeLista(const QString& Lista, QStringList& Partes);

// "\e1", "\e9", "\ed", "\f3" and "\fa" (any case) become the plain lower-case vowels.
QString QuitaAcentos(QString& Texto);

// The rich-text opening the print rows use ("{\rtf1\ansi ").
inline const QString kAperturaRtf = QStringLiteral("{\\rtf1\\ansi ");
// The text is rich text (either marker, anywhere, any case).
bool EsTextoRtf(const QString& texto);

}  // namespace impresion
