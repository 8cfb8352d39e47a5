/*
 * Builds the node tree from tokens, writes it back as text and answers the questions about nodes
 * that the rewrites share. parseList nests parentheses and CASE blocks as child lists, so code
 * that walks one list sees only its own level. emitNodes and emitNode call each other to write the
 * tree back, adding the brackets and CASE ... END that parsing took away.
 */
#include "platform/tsql/Tree.h"

#include "platform/tsql/Template.h"

namespace tsql::detail {

void fail(const QString& message) { throw Failed{message}; }

// Only a Word gets up and keyword. A Name keeps both unset, so a bracketed [FROM] is never taken
// for the clause word.
Node tokNode(const Token& t) {
  Node n;
  n.tok = t;
  if (t.kind == TokenKind::Word) {
    n.up = t.text.toUpper();
    n.keyword = boundaryWords().contains(n.up);
  }
  return n;
}
// Goes through tokNode so that a made-up word gets the same upper-case form and keyword flag as a
// parsed one.
Node wordNode(const QString& w) {
  Token t;
  t.kind = TokenKind::Word;
  t.text = w;
  return tokNode(t);
}
Node opNode(const char* op) {
  Token t;
  t.kind = TokenKind::Op;
  t.text = QString::fromLatin1(op);
  return tokNode(t);
}
Node stringNode(const QString& s) {
  Token t;
  t.kind = TokenKind::String;
  t.text = s;
  return tokNode(t);
}
// The text is written out untouched, so it must already be valid SQLite. The caller sets barrier
// or collation afterwards where they apply.
Node rawNode(const QString& text, ColumnKind kind) {
  Node n;
  n.type = Node::Type::Raw;
  n.raw = text;
  n.rawKind = kind;
  return n;
}
Node groupNode(Nodes kids) {
  Node n;
  n.type = Node::Type::Group;
  n.kids = std::move(kids);
  return n;
}

// All levels share i, and each call leaves it just past its closer. For "a ( b ) c" the inner call
// starts at 2 and returns with i at 4, where the outer list goes on with c.
Nodes parseList(const std::vector<Token>& t, size_t& i, int closer, int depth) {
  // Bounds the recursion here and in the later walks that go down the same tree, such as emitNode.
  if (depth > 200) fail(QStringLiteral("Demasiados paréntesis o CASE anidados."));
  Nodes out;
  while (i < t.size()) {
    const Token& k = t[i];
    if (k.isOp("(") || k.isWord("CASE")) {  // a group up to ")", a CASE block up to END
      const bool group = k.isOp("(");
      ++i;
      Node g;
      g.type = group ? Node::Type::Group : Node::Type::Case;
      g.kids = parseList(t, i, group ? 1 : 2, depth + 1);
      out.push_back(std::move(g));
      continue;
    }
    // Also refuses a ")" that arrives inside an unfinished CASE, as closer is then 2.
    if (k.isOp(")")) {
      if (closer == 1) {
        ++i;
        return out;
      }
      fail(QStringLiteral("Paréntesis de cierre sin abrir."));
    }
    // Elsewhere END is kept as an ordinary word node.
    if (k.isWord("END") && closer == 2) {
      ++i;
      return out;
    }
    out.push_back(tokNode(k));
    ++i;
  }
  // Running out of tokens is a proper end only for the outermost list.
  if (closer == 1) fail(QStringLiteral("Falta cerrar un paréntesis."));
  if (closer == 2) fail(QStringLiteral("CASE sin END."));
  return out;
}

namespace {

void emitNode(const EmitContext& cx, const Node& n, QString& out) {
  switch (n.type) {
    case Node::Type::Group:
      out += u'(';
      emitNodes(cx, n.kids, 0, n.kids.size(), out);
      out += u')';
      return;
    case Node::Type::Case:
      out += QLatin1String("CASE ");
      emitNodes(cx, n.kids, 0, n.kids.size(), out);
      out += QLatin1String(" END");
      return;
    case Node::Type::Raw:
      out += n.raw;
      return;
    case Node::Type::Tok:
      break;
  }
  // Comes before the switch on the kind, so a marked literal is written without its value or
  // quotes; asDate travels in the marker instead.
  if (cx.markers && n.tok.slot >= 0) {
    appendMarker(out, n.tok.slot, n.asDate ? kAsDate : kAsWritten);
    return;
  }
  switch (n.tok.kind) {
    case TokenKind::String:
      out += quoteLiteral(n.tok.text);
      return;
    case TokenKind::Name:
      // SQLite has no escape for "]" inside [...], so such names need another form of quoting.
      if (n.tok.text.contains(u']'))
        out += quoteName(n.tok.text);
      else
        out += u'[' + n.tok.text + u']';
      return;
    default:
      out += n.tok.text;
  }
}

}  // namespace

// Blanks go between nodes, not after "." or before ".", "," and "(": the same text whether
// literals are written out or marked.
void emitNodes(const EmitContext& cx, const Nodes& v, size_t b, size_t e, QString& out) {
  for (size_t i = b; i < e; ++i) {
    // Gives "T.CODIGO", "a, b" and "F(x)". The blank also keeps two minus nodes apart as "- -",
    // since "--" would start a comment in SQLite.
    if (i > b && !v[i].isOp(".") && !v[i].isOp(",") && !v[i - 1].isOp(".") &&
        v[i].type != Node::Type::Group)
      out += u' ';
    emitNode(cx, v[i], out);
  }
}

QString emitted(const EmitContext& cx, const Nodes& v, size_t b, size_t e) {
  QString s;
  emitNodes(cx, v, b, e, s);
  return s;
}

QString described(const Nodes& v, size_t b, size_t e) { return emitted(EmitContext{}, v, b, e); }

// Ranges are half open: "a , b" gives (0,1) and (2,3). Commas in parentheses sit in child lists
// and don't split. An empty input gives no items, but a trailing or doubled comma gives an empty
// range that callers must accept.
std::vector<std::pair<size_t, size_t>> splitCommas(const Nodes& v, size_t b, size_t e) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t start = b;
  for (size_t i = b; i < e; ++i) {
    if (v[i].isOp(",")) {
      out.emplace_back(start, i);
      start = i + 1;
    }
  }
  if (e > b) out.emplace_back(start, e);
  return out;
}

// Entries must be upper case, as tokNode looks up the upper-cased word.
const QSet<QString>& boundaryWords() {
  static const QSet<QString> words = {
      "SELECT",     "FROM",   "WHERE",  "AND",    "OR",         "NOT",       "AS",      "ON",
      "JOIN",       "INNER",  "LEFT",   "RIGHT",  "FULL",       "OUTER",     "CROSS",   "GROUP",
      "BY",         "ORDER",  "HAVING", "UNION",  "ALL",        "DISTINCT",  "TOP",     "PERCENT",
      "WITH",       "WHEN",   "THEN",   "ELSE",   "END",        "IS",        "IN",      "LIKE",
      "BETWEEN",    "EXISTS", "VALUES", "SET",    "INTO",       "INSERT",    "UPDATE",  "DELETE",
      "ASC",        "DESC",   "LIMIT",  "ESCAPE", "COLLATE",    "INTERSECT", "EXCEPT",  "CREATE",
      "TABLE",      "ALTER",  "ADD",    "DROP",   "CONSTRAINT", "DEFAULT",   "PRIMARY", "KEY",
      "REFERENCES", "CHECK",  "UNIQUE", "VIEW",   "INDEX",      "ANY",       "SOME",    "OFFSET"};
  return words;
}

bool isComparisonOp(const QString& o) {
  return o == u'=' || o == u'<' || o == u'>' || o == QLatin1String("<=") ||
         o == QLatin1String(">=") || o == QLatin1String("<>") || o == QLatin1String("!=") ||
         o == QLatin1String("!<") || o == QLatin1String("!>");
}

// Groups and CASE blocks are operands, so they never end an expression.
bool isBoundary(const Node& n) {
  if (n.type == Node::Type::Raw) return n.barrier;
  if (n.type != Node::Type::Tok) return false;
  if (n.tok.kind == TokenKind::Op) {
    const QString& o = n.tok.text;
    return o == u',' || o == u';' || isComparisonOp(o);
  }
  return n.keyword;
}

// The "=" of a SET list is left out here, though isBoundary still stops at it.
bool isComparison(const Node& n) {
  return n.type == Node::Type::Tok && n.tok.kind == TokenKind::Op && !n.assign &&
         isComparisonOp(n.tok.text);
}

}  // namespace tsql::detail
