/*
 * Checks a mask's table, columns and condition before they are joined into a SELECT.
 * MascaraUtilizable drives it: ColumnasTabla asks the database for the column names, then
 * CamposValidos and CondicionValida compare the mask's text with them. It stops at the first
 * failure and shows one message with the offending piece. Without an open connection the column
 * list is empty, so the mask is refused.
 */
#include "lookup/ValidaMascara.h"

#include <QRegularExpression>

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dialogs/MsgBox.h"

namespace consultas {

namespace {

// One part of a name: a plain identifier, or bracketed text with no brackets inside. [Fecha Alta]
// matches, Fecha Alta without brackets does not.
const QRegularExpression& ParteNombre() {
  static const QRegularExpression re(
      QStringLiteral(R"(^(?:[A-Za-z_@#][A-Za-z0-9_@#$]*|\[[^\[\]]+\])$)"));
  return re;
}

// Compares the last part with the columns, ignoring case and outer brackets; whatever precedes the
// last dot only has to be well formed as a name.
bool EsColumna(const QString& nombre, const QStringList& columnas) {
  QString n = nombre.trimmed();
  const qsizetype punto = n.lastIndexOf(QLatin1Char('.'));
  if (punto >= 0) {
    if (!EsNombreSQL(n.left(punto))) return false;
    n = n.mid(punto + 1);
  }
  if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
  return columnas.contains(n, Qt::CaseInsensitive);
}

const QStringList& PalabrasPermitidas() {
  static const QStringList p{
      QStringLiteral("AND"), QStringLiteral("OR"),      QStringLiteral("NOT"),
      QStringLiteral("IS"),  QStringLiteral("NULL"),    QStringLiteral("LIKE"),
      QStringLiteral("IN"),  QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE")};
  return p;
}

}  // namespace

// Accepts one to three parts, such as base.dbo.TABLA. Empty text splits into one empty part, which
// the pattern refuses.
bool EsNombreSQL(const QString& nombre) {
  const QStringList partes = nombre.trimmed().split(QLatin1Char('.'));
  if (partes.isEmpty() || partes.size() > 3) return false;
  for (const QString& p : partes)
    if (!ParteNombre().match(p).hasMatch()) return false;
  return true;
}

QStringList ColumnasTabla(const QString& tabla) {
  QStringList columnas;
  if (!EsNombreSQL(tabla) || !gDB().gCnn) return columnas;
  ado::Recordset rs;
  // The condition 1=0 returns the column layout without rows. The name is joined into the text,
  // hence the EsNombreSQL test first.
  if (!rs.Open(QStringLiteral("SELECT * FROM ") + tabla.trimmed() + QStringLiteral(" WHERE 1=0"),
               gDB().gCnn))
    return columnas;
  for (int i = 0; i < rs.Fields().Count(); ++i) columnas << rs.Fields(i).Name();
  rs.Close();
  return columnas;
}

bool CamposValidos(const QString& campos, const QStringList& columnas, QString* motivo) {
  const QStringList items = campos.split(QLatin1Char(','));
  for (const QString& item : items) {
    const QString c = item.trimmed();
    // "*" passes only on its own. An empty item, as in "A,,B", is refused because no column has
    // that name.
    if (c == QLatin1String("*") && items.size() == 1) continue;
    if (!EsColumna(c, columnas)) {
      if (motivo) *motivo = c;
      return false;
    }
  }
  return true;
}

// Reads the condition token by token: "SUSPENDIDO = 0" is a column, an operator and a number
// between blanks. Names must be columns or permitted words, so LEN(NOMBRE) fails at LEN unless a
// column is called that, and ";" outside quotes matches no token. A quoted text is one token, so
// dashes inside it pass. Vocabulary is checked, not grammar: "A = = 1" gets through when A is a
// column.
bool CondicionValida(const QString& condicion, const QStringList& columnas, QString* motivo) {
  static const QRegularExpression token(QStringLiteral(
      R"(\s+|'(?:[^']|'')*'|\d+(?:\.\d+)?|(?:[A-Za-z_@#][A-Za-z0-9_@#$]*|\[[^\[\]]+\])(?:\.(?:[A-Za-z_][A-Za-z0-9_]*|\[[^\[\]]+\]))*|<>|!=|<=|>=|[=<>+\-*/%(),])"));
  qsizetype pos = 0;
  while (pos < condicion.size()) {
    // Anchored at pos; otherwise the search would jump over a character that fits no token and
    // accept a later match.
    const QRegularExpressionMatch m = token.match(condicion, pos, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
    const QString t = m.captured(0);
    if (!m.hasMatch() || t.isEmpty() || t.startsWith(QLatin1String("--")) ||
        t.startsWith(QLatin1String("/*"))) {
      if (motivo) *motivo = condicion.mid(pos, 20);
      return false;
    }
    const QChar c = t[0];
    const bool nombre = c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('[') ||
                        c == QLatin1Char('@') || c == QLatin1Char('#');
    if (nombre && !PalabrasPermitidas().contains(t, Qt::CaseInsensitive) &&
        !EsColumna(t, columnas)) {
      if (motivo) *motivo = t;
      return false;
    }
    // "--" and "/*" arrive as two operators: refuse them as pairs.
    if ((t == QLatin1String("-") || t == QLatin1String("/")) && pos + 1 < condicion.size() &&
        (condicion[pos + 1] == QLatin1Char('-') || condicion[pos + 1] == QLatin1Char('*'))) {
      if (motivo) *motivo = condicion.mid(pos, 2);
      return false;
    }
    pos += t.size();
  }
  return true;
}

bool MascaraUtilizable(const QString& tabla, const QString& campos, const QString& condicion) {
  const QStringList columnas = ColumnasTabla(tabla);
  QString motivo;
  // An empty column list means the table could not be read, so the table itself is reported as the
  // reason.
  bool ok = !columnas.isEmpty();
  if (!ok) motivo = tabla;
  ok = ok && CamposValidos(campos, columnas, &motivo);
  ok = ok && (condicion.trimmed().isEmpty() || CondicionValida(condicion, columnas, &motivo));
  if (!ok)
    dialogs::MsgBox(QStringLiteral("La consulta configurada para ") + tabla.trimmed() +
                        QStringLiteral(" en el archivo de consultas no es valida (") + motivo +
                        QStringLiteral("). Corrija la configuracion de la consulta."),
                    dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
  return ok;
}

}  // namespace consultas
