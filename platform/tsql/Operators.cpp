/*
 * Rewrites SQL Server operators into forms SQLite evaluates alike, editing a list of nodes in
 * place: plus chains, division, and comparisons with IN and BETWEEN. Operands are the stretches
 * between boundary nodes, found by segmentStart and segmentEnd. A rewritten operand or term is
 * emitted as text and collapsed into one raw node that carries its ColumnKind. Each collapse
 * shifts the nodes behind it, so the loops must correct their end and index before they go on.
 */
#include "platform/tsql/StatementTranslator.h"

namespace tsql::detail {

namespace {

// Runs rewrite(b, e) on each stretch of nodes between boundaries; it returns where the
// stretch ends once rewritten.
template <class Rewrite>
void eachSegment(const Nodes& v, Rewrite rewrite) {
  size_t b = 0;
  while (b < v.size()) {
    if (isBoundary(v[b])) {
      ++b;
      continue;
    }
    // The size of v is read again on each pass because the rewrite may shrink it. The index
    // returned must lie beyond b, or the loop would not advance.
    b = rewrite(b, StatementTranslator::segmentEnd(v, b));
  }
}

}  // namespace

void StatementTranslator::rewritePlus(Nodes& v) {
  eachSegment(v, [&](size_t b, size_t e) { return rewriteSegment(v, b, e); });
}

// Rewrites the additive chain in [b,e); returns the index after the (new) segment.
size_t StatementTranslator::rewriteSegment(Nodes& v, size_t b, size_t e) {
  std::vector<size_t> ops;
  bool hasPlus = false;
  for (size_t i = b + 1; i < e; ++i) {
    // A sign right after another operator is unary and stays inside its operand: in a * -b + c
    // only the plus splits the chain.
    if ((v[i].isOp("+") || v[i].isOp("-")) &&
        !(v[i - 1].type == Node::Type::Tok && v[i - 1].tok.kind == TokenKind::Op)) {
      ops.push_back(i);
      if (v[i].isOp("+")) hasPlus = true;
    }
  }
  // A chain with minus signs alone means the same in SQLite and is left untouched.
  if (!hasPlus) return e;
  size_t start = b;
  QString acc;
  ColumnKind accKind = ColumnKind::Unknown;
  bool accNull = false;
  // Folds from left to right, since the meaning of each plus depends on the kind gathered so far:
  // 1 + 2 + 'a' adds first and then reaches tsql_add with a number and a text.
  for (size_t k = 0; k <= ops.size(); ++k) {
    const size_t stop = k < ops.size() ? ops[k] : e;
    const QString operand = emitted(v, start, stop);
    const ColumnKind kind = typeOf(v, start, stop);
    const bool null = isNull(v, start, stop);
    if (k == 0) {
      acc = operand;
      accKind = kind;
      accNull = null;
    } else if (v[ops[k - 1]].isOp("-")) {
      acc = acc + QLatin1String(" - ") + operand;
      accKind = accKind == ColumnKind::DateTime               ? ColumnKind::DateTime
                : isNumberKind(accKind) && isNumberKind(kind) ? widerNumber(accKind, kind)
                                                              : ColumnKind::Numeric;
      accNull = false;
    } else if ((isTextKind(accKind) || accNull) && (isTextKind(kind) || null) &&
               !(accNull && null)) {
      // The parentheses are needed because || binds tighter than the arithmetic inside either
      // side.
      acc = u'(' + acc + QLatin1String(") || (") + operand + u')';
      accKind = ColumnKind::Text;
      accNull = false;
    } else if ((isNumberKind(accKind) || accNull) && (isNumberKind(kind) || null)) {
      acc = acc + QLatin1String(" + ") + operand;
      accKind = accNull ? kind : null ? accKind : widerNumber(accKind, kind);
      accNull = false;
    } else if (accKind == ColumnKind::DateTime && isNumberKind(kind)) {
      // Both texts go through one arg() call, so a %1 inside an operand's own text is not taken
      // for a placeholder.
      acc = QStringLiteral("tsql_dateadd('day', %1, %2)").arg(operand, acc);
    } else if (isNumberKind(accKind) && kind == ColumnKind::DateTime) {
      acc = QStringLiteral("tsql_dateadd('day', %1, %2)").arg(acc, operand);
      accKind = ColumnKind::DateTime;
    } else {
      // Types known only when the statement runs: decided per value, as SQL Server does.
      acc = QStringLiteral("tsql_add(%1, %2)").arg(acc, operand);
      accKind = ColumnKind::Unknown;
      accNull = false;
    }
    start = stop + 1;
  }
  // The operands already live in acc, so their nodes can go; the new node sits at b and the next
  // stretch starts looking at b + 1.
  v.erase(v.begin() + b + 1, v.begin() + e);
  v[b] = rawNode(u'(' + acc + u')', accKind);
  return b + 1;
}

bool StatementTranslator::isNull(const Nodes& v, size_t b, size_t e) {
  return e == b + 1 && v[b].isWord("NULL");
}

bool StatementTranslator::isBinaryAdditive(const Nodes& v, size_t i, size_t b) {
  return i > b && (v[i].isOp("+") || v[i].isOp("-")) &&
         !(v[i - 1].type == Node::Type::Tok && v[i - 1].tok.kind == TokenKind::Op);
}

void StatementTranslator::rewriteDivision(Nodes& v) {
  eachSegment(v, [&](size_t b, size_t e) {
    // Start of the current multiplicative term. The left side of a slash is everything from here,
    // so a * b / c divides the product a * b.
    size_t termStart = b;
    for (size_t k = b; k < e; ++k) {
      if (isBinaryAdditive(v, k, b)) termStart = k + 1;
      if (!v[k].isOp("/") || k == termStart) continue;
      size_t re = k + 1;
      while (re < e && !v[re].isOp("*") && !v[re].isOp("/") && !v[re].isOp("%") &&
             !isBinaryAdditive(v, re, b))
        ++re;
      const ColumnKind lk = typeOf(v, termStart, k), rk = typeOf(v, k + 1, re);
      const bool lm = isMoney(v, termStart, k), rm = isMoney(v, k + 1, re);
      // At least one side must be money and the other money or integer; with a decimal or float on
      // the other side the cast below applies instead.
      if ((lm || rm) && (lm || lk == ColumnKind::Integer) && (rm || rk == ColumnKind::Integer)) {
        // money over money or a whole number is money: four decimals, as SQL Server keeps it.
        Node div = rawNode(QStringLiteral("tsql_moneydiv(%1, %2)")
                               .arg(emitted(v, termStart, k), emitted(v, k + 1, re)),
                           ColumnKind::Numeric);
        v.erase(v.begin() + termStart + 1, v.begin() + re);
        v[termStart] = std::move(div);
        // For a / b * c the five nodes become three and k returns to the new node, so the next
        // step meets the * and a later slash takes this result as its left side.
        e -= re - termStart - 1;
        k = termStart;
        continue;
      }
      // With no decimal or float known on either side the slash stays as it is, so two integers
      // keep their integer division.
      if (lk != ColumnKind::Numeric && lk != ColumnKind::Float && rk != ColumnKind::Numeric &&
          rk != ColumnKind::Float)
        continue;
      // SQLite may store a whole decimal as an integer, and 7 / 2 would then give 3; one REAL side
      // is enough to get 3.5.
      Node cast = rawNode(QStringLiteral("CAST(%1 AS REAL)").arg(emitted(v, termStart, k)),
                          ColumnKind::Float);
      v.erase(v.begin() + termStart + 1, v.begin() + k);
      v[termStart] = std::move(cast);
      // Must use the old k, which is then set to the slash's new place: in a * b / c it moves from
      // 3 to 1 and e from 5 to 3.
      e -= k - termStart - 1;
      k = termStart + 1;
    }
    return e;
  });
}

bool StatementTranslator::isMoney(const Nodes& v, size_t b, size_t e) const {
  // A division already rewritten has no declared column type, so it is known by its text; this
  // keeps a / b / c in money throughout.
  if (e == b + 1 && v[b].type == Node::Type::Raw)
    return v[b].raw.startsWith(QLatin1String("tsql_moneydiv("));
  return parseDeclaredType(declaredTypeOf(v, b, e)).name.endsWith(QLatin1String("MONEY"));
}

// Returns end itself when a boundary stands just before it, which callers read as an empty
// operand.
size_t StatementTranslator::segmentStart(const Nodes& v, size_t end) {
  size_t b = end;
  while (b > 0 && !isBoundary(v[b - 1])) --b;
  return b;
}

size_t StatementTranslator::segmentEnd(const Nodes& v, size_t b) {
  size_t e = b;
  while (e < v.size() && !isBoundary(v[e])) ++e;
  return e;
}

void StatementTranslator::convertLiteralIfDate(Nodes& v, size_t b, size_t e, ColumnKind other,
                                               const QString& what) {
  // The asDate test keeps a literal that was already converted from being converted again.
  if (other == ColumnKind::DateTime && e == b + 1 && v[b].isString() && !v[b].asDate) {
    v[b].tok.text = dateLiteralOrFail(v[b].tok.text, what);
    markDate(v[b], what);
  }
}

// Puts COLLATE TSQL after the operand [b,e); returns how many nodes the list grew by.
long StatementTranslator::addCollate(Nodes& v, size_t b, size_t e) {
  // Requires a non-empty operand, as it reads the node before e.
  if (v[e - 1].type == Node::Type::Raw && v[e - 1].collation) return 0;  // its own COLLATE
  const bool simple = e == b + 1 || (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp(".")) ||
                      (e == b + 2 && v[b + 1].type == Node::Type::Group);
  long grown = 0;
  // COLLATE binds tighter than binary operators, so a longer operand is grouped first; otherwise
  // it would apply to the last part alone. Three nodes become a group plus COLLATE, a growth of
  // -1.
  if (!simple) {
    Nodes inner(v.begin() + b, v.begin() + e);
    v.erase(v.begin() + b + 1, v.begin() + e);
    v[b] = groupNode(std::move(inner));
    grown -= long(e - b - 1);
    e = b + 1;
  }
  Node c = rawNode(QStringLiteral("COLLATE TSQL"));
  c.barrier = true;
  c.collation = true;
  v.insert(v.begin() + e, std::move(c));
  return grown + 1;
}

bool StatementTranslator::isNumberLiteral(const Nodes& v, size_t b, size_t e) {
  auto number = [&](size_t i) {
    return v[i].type == Node::Type::Tok && v[i].tok.kind == TokenKind::Number;
  };
  // A negative number is two nodes, the sign and the digits; callers pass on the last one, whose
  // spelling is enough to choose the type.
  return (e == b + 1 && number(b)) || (e == b + 2 && v[b].isOp("-") && number(b + 1));
}

// Replaces [b,e) by its value converted to a number like the literal, as SQL Server does.
void StatementTranslator::toNumber(Nodes& v, size_t b, size_t e, const QString& literal) {
  // The spelling decides: 1 converts to bigint, while 1.0 and 1e3 convert to float.
  const bool integral =
      !literal.contains(u'.') && !literal.contains(u'e') && !literal.contains(u'E');
  Node n = rawNode(
      QStringLiteral("tsql_convert('%1', %2)")
          .arg(integral ? QLatin1String("bigint") : QLatin1String("float"), emitted(v, b, e)),
      integral ? ColumnKind::Integer : ColumnKind::Float);
  // Shortens the list by e - b - 1 nodes, so a caller holding an index behind the operand must
  // recompute it.
  v.erase(v.begin() + b + 1, v.begin() + e);
  v[b] = std::move(n);
}

void StatementTranslator::rewriteComparisons(Nodes& v) {
  for (size_t k = 0; k < v.size(); ++k) {
    const bool cmp = isComparison(v[k]);
    const bool in = v[k].isWord("IN");
    const bool between = v[k].isWord("BETWEEN");
    if (!cmp && !in && !between) continue;
    size_t le = k;
    // In x NOT IN (...) the operand ends before the NOT, so le and k differ by one.
    if ((in || between) && le > 0 && v[le - 1].isWord("NOT")) --le;
    const size_t lb = segmentStart(v, le);
    if (lb == le) continue;
    const ColumnKind lk = typeOf(v, lb, le);
    bool text = isTextKind(lk);
    bool numeric = isNumberKind(lk) || lk == ColumnKind::DateTime;
    const QString what = described(v, lb, le);
    if (cmp) {
      size_t re = segmentEnd(v, k + 1);
      const ColumnKind rk = typeOf(v, k + 1, re);
      // Text against a number: SQL Server compares numbers ('   1' = 1 holds).
      if (isTextKind(lk) && isNumberLiteral(v, k + 1, re)) {
        toNumber(v, lb, le, v[re - 1].tok.text);
        // The operand is now the single node lb and the comparison follows it; the loop then steps
        // past it.
        k = lb + 1;
        continue;
      }
      if (isTextKind(rk) && isNumberLiteral(v, lb, le)) {
        toNumber(v, k + 1, re, v[le - 1].tok.text);
        // Only nodes after the operator changed, so k still points at it.
        continue;
      }
      convertLiteralIfDate(v, k + 1, re, lk, what);
      convertLiteralIfDate(v, lb, le, rk, described(v, k + 1, re));
      text = text || isTextKind(rk);
      numeric = numeric || isNumberKind(rk) || rk == ColumnKind::DateTime;
    } else if (between) {
      size_t e1 = segmentEnd(v, k + 1);
      convertLiteralIfDate(v, k + 1, e1, lk, what);
      // The lower bound's stretch ends at the AND of the BETWEEN, and the upper bound begins after
      // it.
      if (e1 < v.size() && v[e1].isWord("AND")) {
        const size_t e2 = segmentEnd(v, e1 + 1);
        convertLiteralIfDate(v, e1 + 1, e2, lk, what);
      }
      text = text || (k + 2 == e1 && v[k + 1].isString());
    } else if (k + 1 < v.size() && v[k + 1].type == Node::Type::Group) {
      const Nodes& list = v[k + 1].kids;
      if (!list.empty() && list[0].isString()) text = true;
      const auto items = splitCommas(list, 0, list.size());
      bool numbers = !items.empty();
      for (const auto& p : items) numbers = numbers && isNumberLiteral(list, p.first, p.second);
      if (isTextKind(lk) && numbers) {  // as with "=": the text is read as a number
        toNumber(v, lb, le, list[items[0].second - 1].tok.text);
        // With lb 0, NOT at 3 and IN at 4, the IN ends up at 2.
        k = lb + 1 + (k - le);  // the IN, after the one node the operand became
        continue;
      }
      if (lk == ColumnKind::DateTime) {
        Nodes& items = v[k + 1].kids;
        // Conversion edits nodes without adding or removing them, so the ranges from splitCommas
        // stay valid.
        for (const auto& p : splitCommas(items, 0, items.size()))
          convertLiteralIfDate(items, p.first, p.second, lk, what);
      }
    }
    // SQLite lets an explicit collation on the left operand govern the whole comparison, so one is
    // enough. A number or date on either side rules it out. Adding the growth, which may be
    // negative, keeps k on the operator so that it is not handled twice.
    if (text && !numeric) k = size_t(long(k) + addCollate(v, lb, le));
  }
}

}  // namespace tsql::detail
