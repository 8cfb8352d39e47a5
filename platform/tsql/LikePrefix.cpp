#include "platform/tsql/StatementTranslator.h"

namespace tsql::detail {

namespace {

// The constant text a LIKE pattern starts with, read as likeMatch reads it (trailing blanks
// of the pattern dropped, the escape character making the next one literal).
QString constantPrefix(const QString& pattern, QChar escape) {
  QString p = pattern;
  while (p.endsWith(u' ')) p.chop(1);
  if (p.isEmpty()) p = pattern;
  QString out;
  for (qsizetype i = 0; i < p.size(); ++i) {
    const QChar c = p.at(i);
    if (!escape.isNull() && c == escape && i + 1 < p.size()) {
      out += p.at(++i);
      continue;
    }
    if (c == u'%' || c == u'_' || c == u'[') break;
    out += c;
  }
  return out;
}

bool simpleColumn(const Nodes& v, size_t b, size_t e) {
  return (e == b + 1 && v[b].isNameLike() && !v[b].keyword) ||
         (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp(".") && v[b + 2].isNameLike());
}

}  // namespace

// "col LIKE 'abc%'" on a text column gets a range under the TSQL collation in front of the
// LIKE, so that an index of the column narrows the rows (SQLite's own LIKE optimisation does
// not apply to a collation of ours). Every value the LIKE accepts starts with the prefix
// letter for letter ignoring case, so it sorts at or after the prefix and before the prefix
// followed by the highest character: the range drops no row the LIKE keeps.
void StatementTranslator::rewritePrefixLike(Nodes& v) {
  for (size_t k = 1; k + 1 < v.size(); ++k) {
    if (!v[k].isWord("LIKE") || v[k - 1].isWord("NOT")) continue;
    const size_t lb = segmentStart(v, k);
    if (!simpleColumn(v, lb, k) || !isTextKind(typeOf(v, lb, k))) continue;
    if (!v[k + 1].isString()) continue;
    size_t re = k + 2;
    QChar escape;
    if (re < v.size() && v[re].isWord("ESCAPE")) {
      if (re + 1 >= v.size() || !v[re + 1].isString() || v[re + 1].tok.text.size() != 1) continue;
      escape = v[re + 1].tok.text.at(0);
      re += 2;
    }
    if (re < v.size() && !isBoundary(v[re])) continue;
    const QString prefix = constantPrefix(v[k + 1].tok.text, escape);
    if (prefix.isEmpty()) continue;
    // The bounds come from this literal: a template made of it would not fit another one.
    if (tmpl) tmpl->cacheable = false;
    const QString col = emitted(v, lb, k);
    const QString like = emitted(v, lb, re);
    const QString sql =
        QStringLiteral("(%1 COLLATE TSQL >= %2 AND %1 COLLATE TSQL < %3 AND %4)")
            .arg(col, quoteLiteral(prefix), quoteLiteral(prefix + QChar(0xFFFF)), like);
    v.erase(v.begin() + lb + 1, v.begin() + re);
    v[lb] = rawNode(sql, ColumnKind::Integer);
    k = lb;
  }
}

}  // namespace tsql::detail
