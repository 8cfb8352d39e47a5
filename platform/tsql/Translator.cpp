/*
 * Turns the tokens of one statement into SQLite text and fills in the fields of the Statement that
 * describe it. Control runs from the parsed tree through a rewrite chosen by the first word, then
 * through the rewrites common to all accepted statements, and ends with the text. Failures travel
 * as thrown Failed values, which retranslate turns into a returned error.
 */
#include "platform/tsql/Translator.h"

#include "platform/tsql/StatementTranslator.h"

namespace tsql {

namespace detail {

void StatementTranslator::rewriteList(Nodes& v) {
  // Inner lists go first, so a function call is rewritten when its arguments already are.
  for (Node& n : v)
    if (n.type == Node::Type::Group || n.type == Node::Type::Case) rewriteList(n.kids);
  for (size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i].type == Node::Type::Tok && v[i].tok.kind == TokenKind::Word &&
        v[i + 1].type == Node::Type::Group)
      rewriteFunction(v, i);
  rewriteTop(v);
  rewriteAliasAssignments(v);
  rewriteDivision(v);
  rewritePlus(v);
  rewriteComparisons(v);
  rewritePrefixLike(v);
  rewriteOrdering(v);
}

// Throws Failed on anything it refuses. The text is assigned last, so a throw can leave the flags
// of st set without new SQL.
void StatementTranslator::translate(Statement& st) {
  size_t i = 0;
  Nodes v = parseList(st.tokens, i, 0);
  if (v.empty()) fail(QStringLiteral("Instrucción vacía."));
  prepass(v);
  // Dropping hints can leave nothing of a malformed statement.
  if (v.empty()) fail(QStringLiteral("Instrucción vacía."));
  collectTables(v);
  // A copy, since v may be replaced below. It is empty when the statement opens with a parenthesis
  // or CASE, which leads to the final refusal.
  const QString first = v[0].up;
  st.changesRows = first == QLatin1String("INSERT") || first == QLatin1String("UPDATE") ||
                   first == QLatin1String("DELETE");
  st.ddl = first == QLatin1String("CREATE") || first == QLatin1String("ALTER") ||
           first == QLatin1String("DROP");
  if (st.ddl && tmpl) tmpl->cacheable = false;
  if (first == QLatin1String("SELECT")) {
    for (size_t k = 1; k < v.size(); ++k)
      if (v[k].isWord("INTO"))
        fail(QStringLiteral("SELECT ... INTO no se traduce en el motor integrado."));
  } else if (first == QLatin1String("INSERT")) {
    translateInsert(v, st);
  } else if (first == QLatin1String("DELETE")) {
    translateDelete(v);
  } else if (first == QLatin1String("UPDATE")) {
    translateUpdate(v);
  } else if (st.ddl) {
    translateDdl(v);
  } else if (first == QLatin1String("TRUNCATE") && v.size() == 3 && v[1].isWord("TABLE")) {
    // The flag is set by hand because first still holds TRUNCATE, which the test above doesn't
    // count as changing rows.
    v = Nodes{wordNode("DELETE"), wordNode("FROM"), v[2]};
    st.changesRows = true;
  } else {
    fail(QStringLiteral("La instrucción %1 no se traduce en el motor integrado.")
             .arg(v[0].type == Node::Type::Tok ? v[0].tok.text : QStringLiteral("(...)")));
  }
  refuseNul(v, 0, v.size(), QString());
  rewriteList(v);
  if (first == QLatin1String("SELECT")) {
    // Kinds are read after the rewrites because functionKind knows the rewritten names, such as
    // TSQL_LEN.
    const auto items = selectItems(v);
    bool star = false;
    for (const auto& p : items)
      if (v[p.second - 1].isOp("*")) star = true;
    // A "*" stands for an unknown number of columns, so kinds could not be matched by position;
    // the list then stays empty.
    st.columnKinds.clear();
    if (!star)
      for (const auto& p : items) st.columnKinds.push_back(itemKind(v, p));
  }
  st.sql = emitted(v, 0, v.size());
}

}  // namespace detail

std::optional<TranslationError> retranslate(Statement& st, const SchemaLookup& schema) {
  if (st.kind != Statement::Kind::Sql && st.kind != Statement::Kind::If) return std::nullopt;
  detail::StatementTranslator tr(schema, nullptr);
  // Work goes into a separate Statement so that a failure leaves st as it was.
  Statement probe;
  probe.tokens = st.tokens;
  try {
    tr.translate(probe);
  } catch (const detail::Failed& f) {
    return TranslationError{f.message, st.source};
  }
  st.sql = probe.sql;
  st.columnKinds = probe.columnKinds;
  st.insertsIdentity = probe.insertsIdentity;
  return std::nullopt;
}

}  // namespace tsql
