/*
 * Works out the kind of value an expression gives, from literals, declared columns, function names
 * and operators. typeOf handles a range of nodes and typeOfNode a single one; they call each other
 * down the tree, and names end in findColumn, which reads the statement's tables and aliases.
 * selectItems and itemKind apply this to a SELECT list, both for result columns and for
 * subqueries. Unknown means that no kind could be worked out, and callers must allow for it.
 */
#include "platform/tsql/StatementTranslator.h"

#include <QSet>

namespace tsql::detail {

bool isTextKind(ColumnKind k) { return k == ColumnKind::Text; }
// Bit counts as a number, so it can take part in arithmetic.
bool isNumberKind(ColumnKind k) {
  return k == ColumnKind::Integer || k == ColumnKind::Numeric || k == ColumnKind::Float ||
         k == ColumnKind::Bit;
}

// Expects two number kinds. Float wins over Numeric and Numeric over Integer; two Bits give
// Integer, since their result need not be 0 or 1.
ColumnKind widerNumber(ColumnKind a, ColumnKind b) {
  if (a == ColumnKind::Float || b == ColumnKind::Float) return ColumnKind::Float;
  if (a == ColumnKind::Numeric || b == ColumnKind::Numeric) return ColumnKind::Numeric;
  return ColumnKind::Integer;
}

// Null both without a lookup and for a table the lookup doesn't know.
const TableInfo* StatementTranslator::tableInfo(const QString& name) const {
  return schema ? schema(name) : nullptr;
}

// The pointer leads into the schema's own table, so it must not outlive that table.
const ColumnInfo* StatementTranslator::columnIn(const QString& table, const QString& col) const {
  const TableInfo* info = tableInfo(table);
  if (!info) return nullptr;
  for (const ColumnInfo& c : *info)
    if (c.name.compare(col, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

const ColumnInfo* StatementTranslator::findColumn(const QString& qualifier,
                                                  const QString& col) const {
  // A qualifier is looked up only among the aliases, under its upper-case form. An unknown one
  // gives null rather than falling back to a search of all tables.
  if (!qualifier.isEmpty()) {
    const auto it = aliases.constFind(qualifier.toUpper());
    return it == aliases.cend() ? nullptr : columnIn(it.value(), col);
  }
  // The first table that has the column wins, so the order of tables decides when several share a
  // name.
  for (const QString& t : tables)
    if (const ColumnInfo* c = columnIn(t, col)) return c;
  return nullptr;
}

// Expects an upper-case name as it stands after the rewrites. Functions whose kind depends on
// their arguments are dealt with in typeOf before this is asked.
ColumnKind StatementTranslator::functionKind(const QString& up) {
  static const QHash<QString, ColumnKind> kinds = {{"TSQL_LEFT", ColumnKind::Text},
                                                   {"TSQL_RIGHT", ColumnKind::Text},
                                                   {"TSQL_REPLICATE", ColumnKind::Text},
                                                   {"TSQL_SPACE", ColumnKind::Text},
                                                   {"TSQL_STR", ColumnKind::Text},
                                                   {"TSQL_UPPER", ColumnKind::Text},
                                                   {"TSQL_LOWER", ColumnKind::Text},
                                                   {"TSQL_REPLACE", ColumnKind::Text},
                                                   {"SUBSTR", ColumnKind::Text},
                                                   {"TSQL_SUBSTRING", ColumnKind::Text},
                                                   {"LTRIM", ColumnKind::Text},
                                                   {"RTRIM", ColumnKind::Text},
                                                   {"TRIM", ColumnKind::Text},
                                                   {"CHAR", ColumnKind::Text},
                                                   {"TSQL_LEN", ColumnKind::Integer},
                                                   {"TSQL_CHARINDEX", ColumnKind::Integer},
                                                   {"TSQL_CHARINDEX_C", ColumnKind::Integer},
                                                   {"TSQL_DATALENGTH", ColumnKind::Integer},
                                                   {"COUNT", ColumnKind::Integer},
                                                   {"TSQL_DATEDIFF", ColumnKind::Integer},
                                                   {"TSQL_DATEPART", ColumnKind::Integer},
                                                   {"LENGTH", ColumnKind::Integer},
                                                   {"INSTR", ColumnKind::Integer},
                                                   {"TSQL_GETDATE", ColumnKind::DateTime},
                                                   {"TSQL_DATEADD", ColumnKind::DateTime},
                                                   {"FN_SOLO_FECHA", ColumnKind::DateTime},
                                                   {"AVG", ColumnKind::Float}};
  return kinds.value(up, ColumnKind::Unknown);
}

// The order of the tests matters: single nodes, qualified columns and calls are recognised by
// their exact length, then signs and COLLATE are peeled off, and only what remains is split at
// operators.
ColumnKind StatementTranslator::typeOf(const Nodes& v, size_t b, size_t e) const {
  // Empty ranges do arrive, for instance from a doubled comma or from a sign after another
  // operator.
  if (b >= e) return ColumnKind::Unknown;
  if (e - b == 1) return typeOfNode(v[b]);
  // qualified column
  if (e - b == 3 && v[b].isNameLike() && v[b + 1].isOp(".") && v[b + 2].isNameLike()) {
    const ColumnInfo* c = findColumn(v[b].tok.text, v[b + 2].tok.text);
    return c ? c->kind : ColumnKind::Unknown;
  }
  // function call
  if (e - b == 2 && v[b].type == Node::Type::Tok && v[b].tok.kind == TokenKind::Word &&
      v[b + 1].type == Node::Type::Group) {
    const QString& f = v[b].up;
    const Nodes& args = v[b + 1].kids;
    const auto parts = splitCommas(args, 0, args.size());
    // The first argument is the declared type as a string, and it alone decides the kind.
    if (f == QLatin1String("TSQL_CONVERT") && !parts.empty() && args[0].isString())
      return kindOfDeclaredType(args[0].tok.text);
    static const QSet<QString> firstArg = {"IFNULL", "COALESCE", "NULLIF", "MAX",       "MIN",
                                           "SUM",    "ABS",      "ROUND",  "TSQL_ROUND"};
    // These take the kind of their first argument. Only COALESCE goes on past an Unknown one:
    // COALESCE(NULL, IMPORTE) with a Numeric IMPORTE gives Numeric, while IFNULL with the same
    // arguments gives Unknown.
    if (firstArg.contains(f)) {
      for (const auto& p : parts) {
        const ColumnKind k = typeOf(args, p.first, p.second);
        if (k != ColumnKind::Unknown || f != QLatin1String("COALESCE")) {
          // A sum of bits can exceed 1, so it is no longer a Bit.
          if (f == QLatin1String("SUM") && k == ColumnKind::Bit) return ColumnKind::Integer;
          return k;
        }
      }
      return ColumnKind::Unknown;
    }
    return functionKind(f);
  }
  // A leading sign doesn't change the kind. Dropping it here also lets the operator scan below
  // start after the first node.
  if (v[b].isOp("-") || v[b].isOp("+")) return typeOf(v, b + 1, e);
  if (v[e - 1].type == Node::Type::Raw && v[e - 1].collation) return typeOf(v, b, e - 1);
  // arithmetic
  auto arithmetic = [&](size_t i) {
    // "+" is left out because in T-SQL it also joins text, so "a + b" alone stays Unknown.
    return v[i].isOp("*") || v[i].isOp("/") || v[i].isOp("%") || v[i].isOp("-");
  };
  bool any = false;
  for (size_t i = b + 1; i < e; ++i) any = any || arithmetic(i);
  if (!any) return ColumnKind::Unknown;
  ColumnKind acc = ColumnKind::Unknown;
  size_t start = b;
  // Runs one step past the last node to close the final operand; i == e is tested first, so v[e]
  // is not read. For an Integer column times 2.5, i = 1 closes Integer, i = 3 closes Numeric, and
  // the result is Numeric.
  for (size_t i = b + 1; i <= e; ++i) {
    if (i == e || arithmetic(i)) {
      const ColumnKind k = typeOf(v, start, i);
      // Operands that aren't numbers are passed over, so in '5' * 2 only the 2 counts and the
      // result is Integer.
      if (isNumberKind(k)) acc = acc == ColumnKind::Unknown ? k : widerNumber(acc, k);
      start = i + 1;
    }
  }
  // Arithmetic gives a number even when no operand's kind is known.
  return acc == ColumnKind::Unknown ? ColumnKind::Numeric : acc;
}

ColumnKind StatementTranslator::typeOfNode(const Node& n) const {
  switch (n.type) {
    case Node::Type::Raw:
      return n.rawKind;
    case Node::Type::Group:
      // A subquery used as a value has the kind of its first column.
      if (!n.kids.empty() && n.kids[0].isWord("SELECT")) {
        const auto items = selectItems(n.kids);
        return items.empty() ? ColumnKind::Unknown : itemKind(n.kids, items[0]);
      }
      return typeOf(n.kids, 0, n.kids.size());
    case Node::Type::Case: {
      // The first branch with a known kind decides: THEN NULL ELSE 1.5 gives Numeric. Nested CASE
      // blocks are nodes of their own, so their THEN and ELSE aren't seen here.
      for (size_t i = 0; i < n.kids.size(); ++i) {
        if (n.kids[i].isWord("THEN") || n.kids[i].isWord("ELSE")) {
          size_t j = i + 1;
          while (j < n.kids.size() && !n.kids[j].isWord("WHEN") && !n.kids[j].isWord("ELSE")) ++j;
          const ColumnKind k = typeOf(n.kids, i + 1, j);
          if (k != ColumnKind::Unknown) return k;
        }
      }
      return ColumnKind::Unknown;
    }
    case Node::Type::Tok:
      break;
  }
  switch (n.tok.kind) {
    case TokenKind::String:
      return ColumnKind::Text;
    case TokenKind::Number:
      // 10 is Integer; 1.5 and 1e3 are Numeric.
      return n.tok.text.contains(u'.') || n.tok.text.contains(u'e') || n.tok.text.contains(u'E')
                 ? ColumnKind::Numeric
                 : ColumnKind::Integer;
    case TokenKind::Word:
    case TokenKind::Name: {
      // An unquoted keyword is never a column, but a bracketed [KEY] is still looked up.
      if (n.tok.kind == TokenKind::Word && isBoundary(n)) return ColumnKind::Unknown;
      const ColumnInfo* c = findColumn({}, n.tok.text);
      return c ? c->kind : ColumnKind::Unknown;
    }
    default:
      return ColumnKind::Unknown;
  }
}

// Items of a SELECT list at this level: ranges without their alias.
std::vector<std::pair<size_t, size_t>> StatementTranslator::selectItems(const Nodes& v) {
  // Takes the first SELECT of the list, so in a UNION the first branch supplies the items.
  size_t s = 0;
  while (s < v.size() && !v[s].isWord("SELECT")) ++s;
  if (s >= v.size()) return {};
  size_t b = s + 1;
  while (b < v.size() && (v[b].isWord("DISTINCT") || v[b].isWord("ALL"))) ++b;
  // The list ends at the next clause word or at a barrier such as LIMIT. Words inside a subquery
  // don't end it, as they lie in a child list.
  size_t e = b;
  while (e < v.size() && !v[e].isWord("FROM") && !v[e].isWord("INTO") && !v[e].isWord("UNION") &&
         !v[e].isWord("ORDER") && !v[e].isWord("WHERE") && !v[e].isWord("GROUP") &&
         !(v[e].type == Node::Type::Raw && v[e].barrier))
    ++e;
  return splitCommas(v, b, e);
}

// Takes the alias off before asking typeOf. "IMPORTE AS X" goes from three nodes to one, and
// "IMPORTE X" from two to one. In "T.CODIGO" the name follows a dot, so it is the column and
// stays.
ColumnKind StatementTranslator::itemKind(const Nodes& v, std::pair<size_t, size_t> item) const {
  auto [b, e] = item;
  // Two nodes are needed before v[e - 2] is looked at: it then lies inside the item, and a lone
  // column isn't mistaken for an alias.
  if (e > b + 1 && v[e - 2].isWord("AS"))
    e -= 2;
  else if (e > b + 1 && v[e - 1].isNameLike() && !v[e - 2].isOp(".") &&
           !(v[e - 1].tok.kind == TokenKind::Word && isBoundary(v[e - 1])) && !v[e - 2].isOp("-") &&
           !v[e - 2].isOp("+") && !v[e - 2].isOp("*") && !v[e - 2].isOp("/"))
    e -= 1;
  return typeOf(v, b, e);
}

}  // namespace tsql::detail
