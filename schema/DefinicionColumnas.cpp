/*
 * Cuts the text of a CREATE TABLE into its column definitions and tells which of them can be added
 * to a table with rows. One pass drops the line comments, a second splits at the commas outside
 * parentheses. Each pass has its own Comillas, whose answer depends on being fed the characters in
 * order.
 */
#include "schema/DefinicionColumnas.h"

#include <QStringList>

namespace schema {

namespace {

// Follows quoted text ('text', "name", [name], `name`), in which commas, parentheses and dashes
// are plain characters.
class Comillas {
 public:
  // Takes the next character; true when it is inside quotes (the quotes themselves included).
  bool dentro(QChar ch) {
    // A doubled quote, as in 'it''s', closes and reopens at once, so the text after it still
    // counts as quoted.
    if (!cierre_.isNull()) {
      if (ch == cierre_) cierre_ = QChar();
      return true;
    }
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`'))
      cierre_ = ch;
    else if (ch == QLatin1Char('['))
      cierre_ = QLatin1Char(']');
    return !cierre_.isNull();
  }

 private:
  // Null outside quotes, else the character that will close them.
  QChar cierre_;
};

}  // namespace

std::vector<std::pair<QString, QString>> DefinicionesColumnas(const QString& sql) {
  QString cuerpo;
  const qsizetype a = sql.indexOf(QLatin1Char('(')), b = sql.lastIndexOf(QLatin1Char(')'));
  if (a < 0 || b <= a) return {};
  Comillas texto;
  for (qsizetype i = a + 1; i < b; ++i) {
    const QChar ch = sql.at(i);
    // dentro comes first so that it sees each character kept; those of a comment bypass it, and an
    // apostrophe there opens no quote.
    if (!texto.dentro(ch) && ch == QLatin1Char('-') && i + 1 < b &&
        sql.at(i + 1) == QLatin1Char('-')) {
      while (i < b && sql.at(i) != QLatin1Char('\n')) ++i;
      cuerpo += QLatin1Char(' ');
      continue;
    }
    cuerpo += ch;
  }
  std::vector<std::pair<QString, QString>> r;
  int nivel = 0;
  Comillas partes;
  QString parte;
  auto cierra = [&] {
    const QString d = parte.simplified();
    parte.clear();
    if (d.isEmpty()) return;
    // The name, bare or quoted ([a b], "a b", `a b`).
    const QChar inicio = d.at(0);
    const QChar fin = inicio == QLatin1Char('[') ? QLatin1Char(']') : inicio;
    const bool citado =
        inicio == QLatin1Char('[') || inicio == QLatin1Char('"') || inicio == QLatin1Char('`');
    // For [NUMERO ASIENTO] INTEGER the closing bracket is at 15, so mid(1, 14) gives NUMERO
    // ASIENTO.
    const QString nombre =
        citado ? d.mid(1, d.indexOf(fin, 1) - 1) : d.section(QLatin1Char(' '), 0, 0);
    static const QStringList restricciones{"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
    if (!citado && restricciones.contains(nombre.toUpper())) return;
    r.emplace_back(nombre, d);
  };
  for (const QChar ch : cuerpo) {
    if (!partes.dentro(ch)) {
      if (ch == QLatin1Char('(')) ++nivel;
      if (ch == QLatin1Char(')')) --nivel;
      // In A DECIMAL(10,2), B INT the first comma is at level 1 and stays; the second, at level 0,
      // cuts.
      if (nivel == 0 && ch == QLatin1Char(',')) {
        cierra();
        continue;
      }
    }
    parte += ch;
  }
  cierra();
  return r;
}

bool SeAgrega(const QString& definicion) {
  const QString d = definicion.toUpper();
  if (d.contains(QLatin1String("PRIMARY KEY")) || d.contains(QLatin1String("UNIQUE"))) return false;
  // The spaces around DEFAULT rely on the whitespace simplified in DefinicionesColumnas.
  return !d.contains(QLatin1String("NOT NULL")) || d.contains(QLatin1String(" DEFAULT "));
}

}  // namespace schema
