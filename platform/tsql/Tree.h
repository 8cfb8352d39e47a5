#pragma once
// The tree a statement is read into: tokens, parenthesised groups and CASE blocks, and the
// text the rewrites put in their place. It is written back as SQLite text, with literals
// either as written or, for a template, as markers that name their slot.

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

#include "platform/tsql/Session.h"
#include "platform/tsql/Tokenizer.h"

namespace tsql::detail {

// What the rewrites throw; the splitter gives it the statement's text.
struct Failed {
  QString message;
};

[[noreturn]] void fail(const QString& message);

struct Node {
  enum class Type { Tok, Group, Case, Raw };
  Type type = Type::Tok;
  Token tok;
  QString up;  // upper-case word, for keyword tests
  std::vector<Node> kids;
  QString raw;
  ColumnKind rawKind = ColumnKind::Unknown;
  bool assign = false;     // "=" of an UPDATE's SET list
  bool asDate = false;     // literal converted to the stored date form
  bool barrier = false;    // Raw text that ends an expression (LIMIT ...)
  bool keyword = false;    // a word that ends an expression (FROM, AND, ...)
  bool collation = false;  // Raw "COLLATE name": part of the operand before it

  bool isWord(const char* w) const {
    return type == Type::Tok && tok.kind == TokenKind::Word && up == QLatin1String(w);
  }
  bool isOp(const char* o) const { return type == Type::Tok && tok.isOp(o); }
  bool isString() const { return type == Type::Tok && tok.kind == TokenKind::String; }
  bool isNameLike() const {
    return type == Type::Tok && (tok.kind == TokenKind::Word || tok.kind == TokenKind::Name);
  }
  bool isGroup() const { return type == Type::Group; }
};
using Nodes = std::vector<Node>;
using Range = std::pair<size_t, size_t>;

Node tokNode(const Token& t);
Node wordNode(const QString& w);
Node opNode(const char* op);
Node stringNode(const QString& s);
Node rawNode(const QString& text, ColumnKind kind = ColumnKind::Unknown);
Node groupNode(Nodes kids);

// Reads tokens from i up to the closer (0: the end, 1: ")", 2: END of a CASE).
Nodes parseList(const std::vector<Token>& t, size_t& i, int closer, int depth = 0);

// How the tree is written: a template's literals become markers of their slots.
struct EmitContext {
  bool markers = false;
};

void emitNodes(const EmitContext& cx, const Nodes& v, size_t b, size_t e, QString& out);
QString emitted(const EmitContext& cx, const Nodes& v, size_t b, size_t e);
// The text of an expression for a message: literals as written, never as markers.
QString described(const Nodes& v, size_t b, size_t e);

// Ranges of the comma-separated items of a list.
std::vector<Range> splitCommas(const Nodes& v, size_t b, size_t e);

const QSet<QString>& boundaryWords();
bool isComparisonOp(const QString& o);
// A node that ends an expression: a keyword, ",", ";", a comparison or a barrier.
bool isBoundary(const Node& n);
bool isComparison(const Node& n);

}  // namespace tsql::detail
