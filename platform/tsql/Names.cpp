/*
 * Prepares a statement's node tree and records which tables it names. prepass edits the lists in
 * place, dropping the dbo owner and the lock hints and putting raw SQL where some variables,
 * collations and functions stood. collectTables walks such a tree without changing it and fills
 * tables and aliases through addTable. It counts on the hints being gone: readTableRef does not
 * step over them, so in a comma list the tables after a hinted one would be missed.
 */
#include "platform/tsql/StatementTranslator.h"

#include <QSet>

#include "platform/tsql/Collation.h"

namespace tsql::detail {

bool StatementTranslator::isHintWord(const Node& n) {
  static const QSet<QString> hints = {
      "NOLOCK",       "ROWLOCK", "UPDLOCK", "HOLDLOCK",        "READPAST",      "TABLOCK",
      "TABLOCKX",     "XLOCK",   "PAGLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD",
      "SERIALIZABLE", "NOWAIT",  "INDEX",   "FORCESEEK"};
  return n.type == Node::Type::Tok && n.tok.kind == TokenKind::Word && hints.contains(n.up);
}

// (NOLOCK, INDEX(1)) passes: INDEX and its (1) are two nodes, a word and a group. The first node
// must be a hint word, and one word that is no hint makes the group an ordinary list.
bool StatementTranslator::isHintGroup(const Node& g) {
  if (g.type != Node::Type::Group || g.kids.empty() || !isHintWord(g.kids[0])) return false;
  for (const Node& k : g.kids)
    if (!(isHintWord(k) || k.isOp(",") || k.type == Node::Type::Group ||
          k.tok.kind == TokenKind::Number))
      return false;
  return true;
}

void StatementTranslator::prepass(Nodes& v) {
  // A branch that erases the node at i starts over with the same i, where the next node now
  // stands; going on instead would skip that node's own tests.
  for (size_t i = 0; i < v.size();) {
    Node& n = v[i];
    if (n.type == Node::Type::Group || n.type == Node::Type::Case) {
      prepass(n.kids);
    }
    // dbo.T, [dbo].[T]: the owner has no meaning on the embedded engine.
    if (n.type == Node::Type::Tok && n.tok.kind != TokenKind::String &&
        (n.tok.kind == TokenKind::Word || n.tok.kind == TokenKind::Name) &&
        n.tok.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && i + 1 < v.size() &&
        v[i + 1].isOp(".")) {
      v.erase(v.begin() + i, v.begin() + i + 2);
      continue;
    }
    if (n.isWord("WITH") && i + 1 < v.size() && isHintGroup(v[i + 1])) {
      v.erase(v.begin() + i, v.begin() + i + 2);
      continue;
    }
    if (n.type == Node::Type::Group && i > 0 && v[i - 1].isNameLike() && isHintGroup(n)) {
      v.erase(v.begin() + i);
      continue;
    }
    if (n.type == Node::Type::Tok && n.tok.kind == TokenKind::Variable) {
      const QString var = n.tok.text.toUpper();
      if (var == QLatin1String("@@TRANCOUNT"))
        n = rawNode(QStringLiteral("tsql_trancount()"), ColumnKind::Integer);
      else if (var == QLatin1String("@@IDENTITY") || var == QLatin1String("@@SCOPE_IDENTITY"))
        n = rawNode(QStringLiteral("tsql_identity()"), ColumnKind::Integer);
      else if (var == QLatin1String("@@ROWCOUNT"))
        n = rawNode(QStringLiteral("tsql_rowcount()"), ColumnKind::Integer);
      else if (var == QLatin1String("@@ERROR"))
        n = rawNode(QStringLiteral("0"), ColumnKind::Integer);
      else
        fail(QStringLiteral("La variable %1 no se puede usar en el motor integrado.")
                 .arg(n.tok.text));
    } else if (n.isWord("COLLATE")) {
      // SQL Server's collation names stand for the collations registered here.
      const QString name =
          i + 1 < v.size() && v[i + 1].isNameLike() ? v[i + 1].tok.text : QString();
      const QString ours = collationFor(name);
      if (ours.isEmpty())
        fail(QStringLiteral("La intercalación %1 no se traduce en el motor integrado.")
                 .arg(name.isEmpty() ? QStringLiteral("(sin nombre)") : name));
      // COLLATE and its name become one raw node, so the name after it is erased too.
      n = rawNode(QStringLiteral("COLLATE ") + ours);
      n.collation = true;
      v.erase(v.begin() + i + 1);
    } else if (n.isWord("CURRENT_TIMESTAMP")) {
      n = rawNode(QStringLiteral("tsql_getdate()"), ColumnKind::DateTime);
    } else if (n.isWord("SCOPE_IDENTITY") && i + 1 < v.size() && v[i + 1].isGroup()) {
      n = rawNode(QStringLiteral("tsql_identity()"), ColumnKind::Integer);
      // The raw text brings its own parentheses; the call's group, left here, would add a second
      // pair.
      v.erase(v.begin() + i + 1);
    }
    ++i;
  }
}

void StatementTranslator::addTable(const QString& name, const QString& alias) {
  if (name.isEmpty()) return;
  // tables compares exact spelling, while aliases is keyed in upper case: Ventas and then VENTAS
  // make two entries in tables but share one key in aliases.
  if (std::find(tables.begin(), tables.end(), name) == tables.end()) tables.push_back(name);
  aliases.insert(name.toUpper(), name);
  if (!alias.isEmpty()) aliases.insert(alias.toUpper(), name);
}

// Reads "name [AS] alias" at i; returns the index after it.
size_t StatementTranslator::readTableRef(const Nodes& v, size_t i, QString* nameOut,
                                         QString* aliasOut) {
  if (i >= v.size()) return i;
  if (v[i].type == Node::Type::Group) {  // derived table
    // Nothing is recorded for a derived table: collectTables reaches the tables inside through the
    // group's kids. Its alias is stepped over so that a comma after it is found.
    ++i;
    if (i < v.size() && v[i].isWord("AS")) ++i;
    if (i < v.size() && v[i].isNameLike() && !isBoundary(v[i])) ++i;
    return i;
  }
  if (!v[i].isNameLike() || isBoundary(v[i])) return i;
  QString name = v[i].tok.text;
  ++i;
  while (i + 1 < v.size() && v[i].isOp(".") && v[i + 1].isNameLike()) {  // db.owner.table
    name = v[i + 1].tok.text;
    i += 2;
  }
  QString alias;
  size_t j = i;
  if (j < v.size() && v[j].isWord("AS")) ++j;
  if (j < v.size() && v[j].isNameLike() && !isBoundary(v[j])) {
    alias = v[j].tok.text;
    i = j + 1;
  }
  addTable(name, alias);
  if (nameOut) *nameOut = name;
  if (aliasOut) *aliasOut = alias;
  return i;
}

void StatementTranslator::collectTables(const Nodes& v) {
  for (size_t i = 0; i < v.size(); ++i) {
    const Node& n = v[i];
    if (n.type == Node::Type::Group || n.type == Node::Type::Case) collectTables(n.kids);
    if (n.isWord("FROM") || n.isWord("JOIN")) {
      // In FROM a x, b y the first call returns 3, the comma's index, and the next one reads b
      // from 4. A JOIN takes one table only.
      size_t j = readTableRef(v, i + 1);
      while (n.isWord("FROM") && j < v.size() && v[j].isOp(",")) j = readTableRef(v, j + 1);
    } else if (n.isWord("INTO") || n.isWord("TABLE")) {
      // Only the node right after the word is read, so an owner still in front would be recorded
      // as the table; prepass has to remove dbo first.
      if (i + 1 < v.size() && v[i + 1].isNameLike()) addTable(v[i + 1].tok.text, {});
    } else if ((n.isWord("UPDATE") || n.isWord("DELETE")) && i == 0) {
      // DELETE FROM T is left to the FROM branch, which also reads the alias.
      if (i + 1 < v.size() && v[i + 1].isNameLike() && !v[i + 1].isWord("FROM") &&
          !v[i + 1].isWord("TOP"))
        addTable(v[i + 1].tok.text, {});
    }
  }
}

}  // namespace tsql::detail
