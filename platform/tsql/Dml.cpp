/*
 * Rewrites SELECT clauses and INSERT, UPDATE and DELETE statements, held as node lists, into forms
 * SQLite runs. The methods edit the list in place and address it by index, so positions found
 * before an erase or insert must be corrected after it. Values bound for a named column pass
 * through refuseNul and, when the schema knows the column, through convertLiteralIfDate.
 * Constructs that are not translated end in fail, and the code after such a call counts on it not
 * returning.
 */
#include "platform/tsql/StatementTranslator.h"

#include <QSet>

namespace tsql::detail {

// TOP n becomes a LIMIT at the end of the list, and TOP n PERCENT a LIMIT whose subquery counts
// the rows. TOP is erased before the counted query is emitted, so that query carries no row limit
// of its own.
void StatementTranslator::rewriteTop(Nodes& v) {
  size_t s = 0;
  while (s < v.size() && !v[s].isWord("SELECT")) ++s;
  if (s >= v.size()) return;
  size_t j = s + 1;
  while (j < v.size() && (v[j].isWord("DISTINCT") || v[j].isWord("ALL"))) ++j;
  if (j >= v.size() || !v[j].isWord("TOP")) return;
  if (j + 1 >= v.size()) fail(QStringLiteral("TOP sin número de filas."));
  // A copy, because the erase below removes the node it comes from.
  const Node count = v[j + 1];
  const bool isNumber = count.type == Node::Type::Tok && count.tok.kind == TokenKind::Number;
  if (!isNumber && count.type != Node::Type::Group)
    fail(QStringLiteral("TOP necesita un número de filas."));
  size_t end = j + 2;
  bool percent = false;
  if (end < v.size() && v[end].isWord("PERCENT")) {
    percent = true;
    ++end;
  }
  if (end + 1 < v.size() && v[end].isWord("WITH") && v[end + 1].isWord("TIES"))
    fail(QStringLiteral("TOP ... WITH TIES no se traduce en el motor integrado."));
  v.erase(v.begin() + j, v.begin() + end);
  // A LIMIT at the end would cut the whole compound query, while TOP cuts just the SELECT it
  // stands in.
  for (size_t k = s + 1; k < v.size(); ++k)
    if (v[k].isWord("UNION") || v[k].isWord("EXCEPT") || v[k].isWord("INTERSECT"))
      fail(QStringLiteral("TOP en una consulta con UNION no se traduce en el motor integrado."));
  const QString n = emitted({count}, 0, 1);
  if (!percent) {
    Node limit = rawNode(QStringLiteral("LIMIT ") + n);
    // rewriteOrdering ends an ORDER BY item at a barrier, so the LIMIT is not taken for part of
    // the last sort expression.
    limit.barrier = true;
    v.push_back(std::move(limit));
    return;
  }
  if (isNumber && count.tok.text.toDouble() >= 100) return;  // every row
  // The count leaves out the ORDER BY, which does not change how many rows there are.
  size_t order = v.size();
  for (size_t k = s; k < v.size(); ++k)
    if (v[k].isWord("ORDER") && k + 1 < v.size() && v[k + 1].isWord("BY")) order = k;
  const QString inner = emitted(v, s, order);
  // Adding 99.999999 before the division makes the truncating CAST round up. For 10 percent of 25
  // rows, (250 + 99.999999) / 100 is 3.49999999, so 3 rows; for 20 rows, 299.999999 / 100 gives 2.
  Node limit = rawNode(QStringLiteral("LIMIT (SELECT CAST((COUNT(*) * (%1) + 99.999999) / 100 "
                                      "AS INTEGER) FROM (%2))")
                           .arg(n, inner));
  limit.barrier = true;
  v.push_back(std::move(limit));
}

// "SELECT total = a + b" becomes "SELECT a + b AS total". Two nodes leave the front of the item
// and two join its end, so the list keeps its length and the other ranges stay valid.
void StatementTranslator::rewriteAliasAssignments(Nodes& v) {
  auto items = selectItems(v);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const auto [b, e] = *it;
    // An item needs at least a name, the equals sign and one node of expression to count as an
    // alias assignment.
    if (e < b + 3 || !v[b].isNameLike() || isBoundary(v[b]) || !v[b + 1].isOp("=")) continue;
    Node alias = v[b];
    v.erase(v.begin() + b, v.begin() + b + 2);
    // The range was measured before the erase, so the expression now ends at e - 2.
    v.insert(v.begin() + (e - 2), {wordNode("AS"), alias});
  }
}

// Adds a collation to computed text in GROUP BY and ORDER BY. A plain column, alone or qualified,
// is left as it is because SQLite sorts it by the collation it was declared with; the result of a
// function call has none.
void StatementTranslator::rewriteOrdering(Nodes& v) {
  // Aliases of text expressions ("LTRIM(x) AS y ... ORDER BY y") sort by the collation too.
  QSet<QString> textAliases;
  for (const auto& [b, e] : selectItems(v)) {
    if (e < b + 3 || !v[e - 2].isWord("AS") || !v[e - 1].isNameLike()) continue;
    const size_t x = e - 2;
    const bool simple = x == b + 1 || (x == b + 3 && v[b].isNameLike() && v[b + 1].isOp("."));
    if (!simple && isTextKind(typeOf(v, b, x))) textAliases.insert(v[e - 1].tok.text.toUpper());
  }
  for (size_t k = 0; k + 1 < v.size(); ++k) {
    if (!(v[k].isWord("GROUP") || v[k].isWord("ORDER")) || !v[k + 1].isWord("BY")) continue;
    size_t b = k + 2;
    while (b < v.size()) {
      size_t e = b;
      // HAVING or ORDER closes a GROUP BY list, and a barrier such as the LIMIT from rewriteTop
      // closes an ORDER BY list.
      while (e < v.size() && !v[e].isOp(",") && !v[e].isWord("HAVING") && !v[e].isWord("ORDER") &&
             !v[e].isWord("UNION") && !v[e].isWord("ASC") && !v[e].isWord("DESC") &&
             !v[e].isWord("COLLATE") && !(v[e].type == Node::Type::Raw && v[e].barrier))
        ++e;
      const bool simple = e == b + 1 || (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp("."));
      const bool alias =
          e == b + 1 && v[b].isNameLike() && textAliases.contains(v[b].tok.text.toUpper());
      if (e > b && ((!simple && isTextKind(typeOf(v, b, e))) || alias))
        e = size_t(long(e) + addCollate(v, b, e));
      // Steps over the direction and collation to reach the comma; when no comma follows, the list
      // is finished.
      while (e < v.size() &&
             (v[e].isWord("ASC") || v[e].isWord("DESC") ||
              (v[e].type == Node::Type::Raw && v[e].raw.startsWith(QLatin1String("COLLATE")))))
        ++e;
      if (e < v.size() && v[e].isOp(",")) {
        b = e + 1;
        continue;
      }
      break;
    }
  }
}

// Names the target columns in the order of the values, from the written list or, without one, from
// the schema. A list entry that is not a single node gives an empty name, which holds its place so
// that later values still meet their own columns. *after receives the index of the first node past
// the list.
std::vector<QString> StatementTranslator::insertColumns(const Nodes& v, size_t tableAt,
                                                        size_t* after) {
  std::vector<QString> cols;
  size_t i = tableAt + 1;
  if (i < v.size() && v[i].type == Node::Type::Group) {
    const Nodes& k = v[i].kids;
    for (const auto& p : splitCommas(k, 0, k.size()))
      cols.push_back(p.second == p.first + 1 ? k[p.first].tok.text : QString());
    ++i;
  } else if (const TableInfo* info = tableInfo(v[tableAt].tok.text)) {
    for (const ColumnInfo& c : *info) cols.push_back(c.name);
  }
  *after = i;
  return cols;
}

// SQLite reads a NUL in a statement's text as its end, SQL Server keeps it in the value: a
// text that holds one is refused, naming the column it was meant for.
void StatementTranslator::refuseNul(const Nodes& v, size_t b, size_t e, const QString& field) {
  // Groups and CASE expressions are searched recursively, so a text nested inside a call is found
  // too.
  for (size_t i = b; i < e && i < v.size(); ++i) {
    if (v[i].isGroup() || v[i].type == Node::Type::Case)
      refuseNul(v[i].kids, 0, v[i].kids.size(), field);
    if (!v[i].isString() || !v[i].tok.text.contains(QChar(0))) continue;
    if (field.isEmpty())
      fail(
          QStringLiteral("Un texto de la instrucción contiene un carácter nulo (código 0), que "
                         "no se puede grabar: quítelo y vuelva a intentarlo."));
    fail(QStringLiteral("El campo %1 contiene un carácter nulo (código 0), que no se puede "
                        "grabar: quítelo y vuelva a intentarlo.")
             .arg(field));
  }
}

// Pairs value c with column c and stops at the shorter list. The NUL check needs just the name;
// the date conversion needs the column's kind and is skipped when the schema lacks it. The ranges
// are computed once, so a conversion must not change the number of nodes.
void StatementTranslator::convertRowDates(Nodes& items,
                                          const std::vector<std::pair<size_t, size_t>>& parts,
                                          const QString& table, const std::vector<QString>& cols) {
  for (size_t c = 0; c < parts.size() && c < cols.size(); ++c) {
    refuseNul(items, parts[c].first, parts[c].second, cols[c]);
    const ColumnInfo* info = columnIn(table, cols[c]);
    if (info) convertLiteralIfDate(items, parts[c].first, parts[c].second, info->kind, cols[c]);
  }
}

void StatementTranslator::translateInsert(Nodes& v, Statement& st) {
  // With INTO filled in, the table name stands at index 2, which the rest of the method relies on.
  if (v.size() > 1 && !v[1].isWord("INTO")) v.insert(v.begin() + 1, wordNode("INTO"));
  if (v.size() < 3 || !v[2].isNameLike()) fail(QStringLiteral("INSERT sin tabla de destino."));
  st.insertTable = v[2].tok.text;
  // Set as soon as the table has a rowidAlias column, whether or not the statement lists it.
  if (const TableInfo* info = tableInfo(st.insertTable))
    for (const ColumnInfo& c : *info) st.insertsIdentity = st.insertsIdentity || c.rowidAlias;
  size_t i = 0;
  const std::vector<QString> cols = insertColumns(v, 2, &i);
  if (i < v.size() && v[i].isWord("VALUES")) {
    // Each group after VALUES is one row; the commas between rows are passed over.
    for (++i; i < v.size(); ++i) {
      if (v[i].type != Node::Type::Group) continue;
      Nodes& items = v[i].kids;
      convertRowDates(items, splitCommas(items, 0, items.size()), st.insertTable, cols);
    }
  } else if (i < v.size() && v[i].isWord("SELECT")) {
    // selectItems gets a list that begins at the SELECT, so its ranges are shifted by i to fit v:
    // with the SELECT at index 3, a range 1 to 2 becomes 4 to 5.
    Nodes rest(v.begin() + i, v.end());
    convertRowDates(
        v,
        [&] {
          auto items = selectItems(rest);
          for (auto& p : items) {
            p.first += i;
            p.second += i;
          }
          return items;
        }(),
        st.insertTable, cols);
  } else if (i < v.size() && (v[i].isWord("EXEC") || v[i].isWord("EXECUTE"))) {
    fail(QStringLiteral("INSERT ... EXEC no se traduce en el motor integrado."));
  }
}

// "DELETE T" becomes "DELETE FROM T". Index 1 is then the statement's own FROM, so the search for
// a second one starts at 2; a FROM in a parenthesised subquery lies inside a group and does not
// count.
void StatementTranslator::translateDelete(Nodes& v) {
  if (v.size() > 1 && v[1].isWord("TOP"))
    fail(QStringLiteral("DELETE TOP no se traduce en el motor integrado."));
  if (v.size() > 1 && !v[1].isWord("FROM")) v.insert(v.begin() + 1, wordNode("FROM"));
  for (size_t i = 2; i < v.size(); ++i)
    if (v[i].isWord("FROM") || v[i].isWord("JOIN"))
      fail(
          QStringLiteral("DELETE con un segundo FROM o JOIN no se traduce en el motor "
                         "integrado."));
}

// Walks the SET list from set up to stop. The first equals sign after SET or after a comma is the
// assignment and gets the assign flag; a later one in the same item is a comparison and stays
// unmarked.
void StatementTranslator::markAssignments(Nodes& v, size_t set, size_t stop, const QString& table) {
  bool target = true;
  size_t targetStart = set + 1;
  for (size_t i = set + 1; i < stop; ++i) {
    if (target && v[i].isOp("=")) {
      v[i].assign = true;
      target = false;
      // SQLite names the column alone: "a.COL =" becomes "COL =".
      if (i == targetStart + 3 && v[targetStart + 1].isOp(".")) {
        v.erase(v.begin() + targetStart, v.begin() + targetStart + 2);
        // Two nodes are gone, so i and stop move back with them. In "a.COL = 5" the equals sign
        // goes from targetStart + 3 to targetStart + 1, the position the tests below expect.
        i -= 2;
        stop -= 2;
      }
      const size_t ve = segmentEnd(v, i + 1);
      if (i == targetStart + 1 && v[targetStart].isNameLike())
        refuseNul(v, i + 1, ve, v[targetStart].tok.text);
      if (i == targetStart + 1 && v[targetStart].isNameLike()) {
        if (const ColumnInfo* c = columnIn(table, v[targetStart].tok.text))
          convertLiteralIfDate(v, i + 1, ve, c->kind, c->name);
      }
    } else if (v[i].isOp(",")) {
      target = true;
      targetStart = i + 1;
    }
  }
}

// UPDATE x SET ... FROM T x JOIN ... : SQLite wants the target out of the FROM list.
void StatementTranslator::translateUpdate(Nodes& v) {
  if (v.size() < 3 || !v[1].isNameLike()) fail(QStringLiteral("UPDATE sin tabla de destino."));
  if (v[1].isWord("TOP")) fail(QStringLiteral("UPDATE TOP no se traduce en el motor integrado."));
  size_t set = 2;
  while (set < v.size() && !v[set].isWord("SET")) ++set;
  if (set >= v.size()) fail(QStringLiteral("UPDATE sin SET."));
  // from == set stands for no FROM, and where == v.size() for no WHERE.
  size_t from = set, where = v.size();
  for (size_t i = set; i < v.size(); ++i) {
    if (v[i].isWord("FROM") && from == set) from = i;
    if (v[i].isWord("WHERE")) {
      where = i;
      break;
    }
  }
  const QString target = v[1].tok.text;
  // The target may be an alias; when aliases does not hold it, its own text is the table name.
  QString table = aliases.value(target.toUpper(), target);
  if (from == set) {
    markAssignments(v, set, where, table);
    return;
  }
  // Read the FROM list: first reference, then joins.
  QString firstName, firstAlias;
  size_t i = readTableRef(v, from + 1, &firstName, &firstAlias);
  const bool targetFirst = firstName.compare(target, Qt::CaseInsensitive) == 0 ||
                           firstAlias.compare(target, Qt::CaseInsensitive) == 0;
  if (!targetFirst) {
    // In SQLite a target named again in FROM is a second, independent copy of the table, so the
    // update would not be tied to the joined row.
    for (size_t k = from + 1; k < where; ++k)
      if (v[k].isNameLike() && v[k].tok.text.compare(target, Qt::CaseInsensitive) == 0)
        fail(
            QStringLiteral("UPDATE ... FROM con la tabla de destino dentro de las uniones no "
                           "se traduce en el motor integrado."));
    markAssignments(v, set, from, table);
    return;
  }
  table = firstName;
  Nodes others;  // FROM list without the target
  std::vector<Nodes> conditions;
  // Sorts the rest of the list into tables and ON conditions. Just inner joins and commas are
  // accepted, because moving an ON condition into WHERE keeps the same rows for an inner join but
  // not for an outer one.
  while (i < where) {
    if (v[i].isOp(",")) {
      size_t j = i + 1;
      size_t e = readTableRef(v, j);
      if (!others.empty()) others.push_back(opNode(","));
      others.insert(others.end(), v.begin() + j, v.begin() + e);
      i = e;
      continue;
    }
    if (v[i].isWord("INNER")) ++i;
    if (i < where && (v[i].isWord("LEFT") || v[i].isWord("RIGHT") || v[i].isWord("FULL") ||
                      v[i].isWord("CROSS") || v[i].isWord("OUTER")))
      fail(QStringLiteral("UPDATE ... FROM con %1 JOIN no se traduce en el motor integrado.")
               .arg(v[i].tok.text));
    if (i >= where || !v[i].isWord("JOIN"))
      fail(QStringLiteral("UPDATE ... FROM: no se entiende la lista de tablas."));
    const size_t j = i + 1;
    size_t e = readTableRef(v, j);
    if (!others.empty()) others.push_back(opNode(","));
    others.insert(others.end(), v.begin() + j, v.begin() + e);
    if (e >= where || !v[e].isWord("ON")) fail(QStringLiteral("JOIN sin ON."));
    size_t c = e + 1;
    while (c < where && !v[c].isWord("JOIN") && !v[c].isWord("INNER") && !v[c].isWord("LEFT") &&
           !v[c].isWord("RIGHT") && !v[c].isWord("FULL") && !v[c].isWord("CROSS") &&
           !v[c].isOp(","))
      ++c;
    conditions.emplace_back(v.begin() + e + 1, v.begin() + c);
    i = c;
  }
  // "UPDATE x SET a = 1 FROM T x JOIN U u ON u.id = x.id WHERE u.b = 2" becomes "UPDATE T AS x SET
  // a = 1 FROM U u WHERE (u.id = x.id) AND (u.b = 2)".
  Nodes out;
  out.push_back(v[0]);
  out.push_back(tokNode(v[1].tok));
  out.back().tok.text = firstName;
  out.back().tok.kind = TokenKind::Name;
  if (!firstAlias.isEmpty()) {
    out.push_back(wordNode("AS"));
    Node a = tokNode(v[1].tok);
    a.tok.kind = TokenKind::Name;
    a.tok.text = firstAlias;
    out.push_back(a);
  }
  const size_t setAt = out.size();
  out.insert(out.end(), v.begin() + set, v.begin() + from);
  const size_t setEnd = out.size();
  if (!others.empty()) {
    out.push_back(wordNode("FROM"));
    out.insert(out.end(), others.begin(), others.end());
  }
  if (!conditions.empty() || where < v.size()) {
    out.push_back(wordNode("WHERE"));
    bool first = true;
    for (Nodes& c : conditions) {
      if (!first) out.push_back(wordNode("AND"));
      // The parentheses keep an OR inside one condition from binding with the AND that joins it to
      // the next.
      out.push_back(groupNode(std::move(c)));
      first = false;
    }
    if (where < v.size()) {
      if (!first) out.push_back(wordNode("AND"));
      out.push_back(groupNode(Nodes(v.begin() + where + 1, v.end())));
    }
  }
  v = std::move(out);
  // Runs last, on the rebuilt list, because setAt and setEnd are positions in it and the method
  // may erase nodes.
  markAssignments(v, setAt, setEnd, table);
}

}  // namespace tsql::detail
