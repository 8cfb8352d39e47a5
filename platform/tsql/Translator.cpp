#include "platform/tsql/Translator.h"

#include <QHash>
#include <QSet>

#include "platform/tsql/Collation.h"
#include "platform/tsql/Dates.h"

namespace tsql {

namespace {

// ---------------------------------------------------------------- tree

struct Failed {
  QString message;
};

// Marker of a literal in a template: kMark, the slot number, then how to put it back.
constexpr char16_t kMark = 0xE000, kAsWritten = 0xE001, kAsDate = 0xE002, kAsSource = 0xE003;
thread_local bool tEmitSlots = false;  // set while translating into a template

[[noreturn]] void fail(const QString& message) { throw Failed{message}; }

// The same words whether the literal is read now or put into a template later.
QString notADate(const QString& text, const QString& where) {
  return QStringLiteral("No se puede convertir el texto '%1' en fecha (%2).").arg(text, where);
}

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

const QSet<QString>& boundaryWords();

Node tokNode(const Token& t) {
  Node n;
  n.tok = t;
  if (t.kind == TokenKind::Word) {
    n.up = t.text.toUpper();
    n.keyword = boundaryWords().contains(n.up);
  }
  return n;
}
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
Node rawNode(const QString& text, ColumnKind kind = ColumnKind::Unknown) {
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

Nodes parseList(const std::vector<Token>& t, size_t& i, int closer, int depth = 0) {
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
    if (k.isOp(")")) {
      if (closer == 1) {
        ++i;
        return out;
      }
      fail(QStringLiteral("Paréntesis de cierre sin abrir."));
    }
    if (k.isWord("END") && closer == 2) {
      ++i;
      return out;
    }
    out.push_back(tokNode(k));
    ++i;
  }
  if (closer == 1) fail(QStringLiteral("Falta cerrar un paréntesis."));
  if (closer == 2) fail(QStringLiteral("CASE sin END."));
  return out;
}

void emitNodes(const Nodes& v, size_t b, size_t e, QString& out);

void emitNode(const Node& n, QString& out) {
  switch (n.type) {
    case Node::Type::Group:
      out += u'(';
      emitNodes(n.kids, 0, n.kids.size(), out);
      out += u')';
      return;
    case Node::Type::Case:
      out += QLatin1String("CASE ");
      emitNodes(n.kids, 0, n.kids.size(), out);
      out += QLatin1String(" END");
      return;
    case Node::Type::Raw:
      out += n.raw;
      return;
    case Node::Type::Tok:
      break;
  }
  if (tEmitSlots && n.tok.slot >= 0) {
    out += QChar(kMark);
    out += QString::number(n.tok.slot);
    out += QChar(n.asDate ? kAsDate : kAsWritten);
    return;
  }
  switch (n.tok.kind) {
    case TokenKind::String:
      out += quoteLiteral(n.tok.text);
      return;
    case TokenKind::Name:
      if (n.tok.text.contains(u']'))
        out += quoteName(n.tok.text);
      else
        out += u'[' + n.tok.text + u']';
      return;
    default:
      out += n.tok.text;
  }
}

// Blanks go between nodes, not after "." or before ".", "," and "(": the same text whether
// literals are written out or marked.
void emitNodes(const Nodes& v, size_t b, size_t e, QString& out) {
  for (size_t i = b; i < e; ++i) {
    if (i > b && !v[i].isOp(".") && !v[i].isOp(",") && !v[i - 1].isOp(".") &&
        v[i].type != Node::Type::Group)
      out += u' ';
    emitNode(v[i], out);
  }
}

QString emitted(const Nodes& v, size_t b, size_t e) {
  QString s;
  emitNodes(v, b, e, s);
  return s;
}

// The text of an expression for a message: literals as written, never as markers.
QString described(const Nodes& v, size_t b, size_t e) {
  const bool was = tEmitSlots;
  tEmitSlots = false;
  QString s = emitted(v, b, e);
  tEmitSlots = was;
  return s;
}

// Ranges of the comma-separated items of a list.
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

bool isBoundary(const Node& n) {
  if (n.type == Node::Type::Raw) return n.barrier;
  if (n.type != Node::Type::Tok) return false;
  if (n.tok.kind == TokenKind::Op) {
    const QString& o = n.tok.text;
    return o == u',' || o == u';' || isComparisonOp(o);
  }
  return n.keyword;
}

bool isComparison(const Node& n) {
  return n.type == Node::Type::Tok && n.tok.kind == TokenKind::Op && !n.assign &&
         isComparisonOp(n.tok.text);
}

bool isTextKind(ColumnKind k) { return k == ColumnKind::Text; }
bool isNumberKind(ColumnKind k) {
  return k == ColumnKind::Integer || k == ColumnKind::Numeric || k == ColumnKind::Float ||
         k == ColumnKind::Bit;
}

ColumnKind widerNumber(ColumnKind a, ColumnKind b) {
  if (a == ColumnKind::Float || b == ColumnKind::Float) return ColumnKind::Float;
  if (a == ColumnKind::Numeric || b == ColumnKind::Numeric) return ColumnKind::Numeric;
  return ColumnKind::Integer;
}

// ---------------------------------------------------------------- statement translation

struct Translator {
  const SchemaLookup& schema;
  BatchTemplate* tmpl = nullptr;
  QHash<QString, QString> aliases;  // upper alias or table name -> table name
  std::vector<QString> tables;

  Translator(const SchemaLookup& s, BatchTemplate* t) : schema(s), tmpl(t) {}

  void markDate(Node& n, const QString& where) {
    n.asDate = true;
    if (tmpl && n.tok.slot >= 0) {
      if (tmpl->dateWhere.size() <= size_t(n.tok.slot)) tmpl->dateWhere.resize(n.tok.slot + 1);
      tmpl->dateWhere[n.tok.slot] = where;
    }
  }

  const TableInfo* tableInfo(const QString& name) const { return schema ? schema(name) : nullptr; }

  const ColumnInfo* columnIn(const QString& table, const QString& col) const {
    const TableInfo* info = tableInfo(table);
    if (!info) return nullptr;
    for (const ColumnInfo& c : *info)
      if (c.name.compare(col, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
  }

  const ColumnInfo* findColumn(const QString& qualifier, const QString& col) const {
    if (!qualifier.isEmpty()) {
      const auto it = aliases.constFind(qualifier.toUpper());
      return it == aliases.cend() ? nullptr : columnIn(it.value(), col);
    }
    for (const QString& t : tables)
      if (const ColumnInfo* c = columnIn(t, col)) return c;
    return nullptr;
  }

  // ---- pre-pass: owners, hints, variables

  static bool isHintWord(const Node& n) {
    static const QSet<QString> hints = {
        "NOLOCK",       "ROWLOCK", "UPDLOCK", "HOLDLOCK",        "READPAST",      "TABLOCK",
        "TABLOCKX",     "XLOCK",   "PAGLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD",
        "SERIALIZABLE", "NOWAIT",  "INDEX",   "FORCESEEK"};
    return n.type == Node::Type::Tok && n.tok.kind == TokenKind::Word && hints.contains(n.up);
  }

  static bool isHintGroup(const Node& g) {
    if (g.type != Node::Type::Group || g.kids.empty() || !isHintWord(g.kids[0])) return false;
    for (const Node& k : g.kids)
      if (!(isHintWord(k) || k.isOp(",") || k.type == Node::Type::Group ||
            k.tok.kind == TokenKind::Number))
        return false;
    return true;
  }

  void prepass(Nodes& v) {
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
        n = rawNode(QStringLiteral("COLLATE ") + ours);
        n.collation = true;
        v.erase(v.begin() + i + 1);
      } else if (n.isWord("CURRENT_TIMESTAMP")) {
        n = rawNode(QStringLiteral("tsql_getdate()"), ColumnKind::DateTime);
      } else if (n.isWord("SCOPE_IDENTITY") && i + 1 < v.size() && v[i + 1].isGroup()) {
        n = rawNode(QStringLiteral("tsql_identity()"), ColumnKind::Integer);
        v.erase(v.begin() + i + 1);
      }
      ++i;
    }
  }

  // ---- tables named by the statement (all levels)

  void addTable(const QString& name, const QString& alias) {
    if (name.isEmpty()) return;
    if (std::find(tables.begin(), tables.end(), name) == tables.end()) tables.push_back(name);
    aliases.insert(name.toUpper(), name);
    if (!alias.isEmpty()) aliases.insert(alias.toUpper(), name);
  }

  // Reads "name [AS] alias" at i; returns the index after it.
  size_t readTableRef(const Nodes& v, size_t i, QString* nameOut = nullptr,
                      QString* aliasOut = nullptr) {
    if (i >= v.size()) return i;
    if (v[i].type == Node::Type::Group) {  // derived table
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

  void collectTables(const Nodes& v) {
    for (size_t i = 0; i < v.size(); ++i) {
      const Node& n = v[i];
      if (n.type == Node::Type::Group || n.type == Node::Type::Case) collectTables(n.kids);
      if (n.isWord("FROM") || n.isWord("JOIN")) {
        size_t j = readTableRef(v, i + 1);
        while (n.isWord("FROM") && j < v.size() && v[j].isOp(",")) j = readTableRef(v, j + 1);
      } else if (n.isWord("INTO") || n.isWord("TABLE")) {
        if (i + 1 < v.size() && v[i + 1].isNameLike()) addTable(v[i + 1].tok.text, {});
      } else if ((n.isWord("UPDATE") || n.isWord("DELETE")) && i == 0) {
        if (i + 1 < v.size() && v[i + 1].isNameLike() && !v[i + 1].isWord("FROM") &&
            !v[i + 1].isWord("TOP"))
          addTable(v[i + 1].tok.text, {});
      }
    }
  }

  // ---- types

  static ColumnKind functionKind(const QString& up) {
    static const QHash<QString, ColumnKind> kinds = {{"TSQL_LEFT", ColumnKind::Text},
                                                     {"TSQL_RIGHT", ColumnKind::Text},
                                                     {"TSQL_REPLICATE", ColumnKind::Text},
                                                     {"TSQL_SPACE", ColumnKind::Text},
                                                     {"TSQL_STR", ColumnKind::Text},
                                                     {"TSQL_UPPER", ColumnKind::Text},
                                                     {"TSQL_LOWER", ColumnKind::Text},
                                                     {"TSQL_REPLACE", ColumnKind::Text},
                                                     {"SUBSTR", ColumnKind::Text},
                                                     {"LTRIM", ColumnKind::Text},
                                                     {"RTRIM", ColumnKind::Text},
                                                     {"TRIM", ColumnKind::Text},
                                                     {"CHAR", ColumnKind::Text},
                                                     {"TSQL_LEN", ColumnKind::Integer},
                                                     {"TSQL_CHARINDEX", ColumnKind::Integer},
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

  ColumnKind typeOf(const Nodes& v, size_t b, size_t e) const {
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
      if (f == QLatin1String("TSQL_CONVERT") && !parts.empty() && args[0].isString())
        return kindOfDeclaredType(args[0].tok.text);
      static const QSet<QString> firstArg = {"IFNULL", "COALESCE", "NULLIF", "MAX",
                                             "MIN",    "SUM",      "ABS",    "ROUND"};
      if (firstArg.contains(f)) {
        for (const auto& p : parts) {
          const ColumnKind k = typeOf(args, p.first, p.second);
          if (k != ColumnKind::Unknown || f != QLatin1String("COALESCE")) {
            if (f == QLatin1String("SUM") && k == ColumnKind::Bit) return ColumnKind::Integer;
            return k;
          }
        }
        return ColumnKind::Unknown;
      }
      return functionKind(f);
    }
    if (v[b].isOp("-") || v[b].isOp("+")) return typeOf(v, b + 1, e);
    if (v[e - 1].type == Node::Type::Raw && v[e - 1].collation) return typeOf(v, b, e - 1);
    // arithmetic
    auto arithmetic = [&](size_t i) {
      return v[i].isOp("*") || v[i].isOp("/") || v[i].isOp("%") || v[i].isOp("-");
    };
    bool any = false;
    for (size_t i = b + 1; i < e; ++i) any = any || arithmetic(i);
    if (!any) return ColumnKind::Unknown;
    ColumnKind acc = ColumnKind::Unknown;
    size_t start = b;
    for (size_t i = b + 1; i <= e; ++i) {
      if (i == e || arithmetic(i)) {
        const ColumnKind k = typeOf(v, start, i);
        if (isNumberKind(k)) acc = acc == ColumnKind::Unknown ? k : widerNumber(acc, k);
        start = i + 1;
      }
    }
    return acc == ColumnKind::Unknown ? ColumnKind::Numeric : acc;
  }

  ColumnKind typeOfNode(const Node& n) const {
    switch (n.type) {
      case Node::Type::Raw:
        return n.rawKind;
      case Node::Type::Group:
        if (!n.kids.empty() && n.kids[0].isWord("SELECT")) {
          const auto items = selectItems(n.kids);
          return items.empty() ? ColumnKind::Unknown : itemKind(n.kids, items[0]);
        }
        return typeOf(n.kids, 0, n.kids.size());
      case Node::Type::Case: {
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
        return n.tok.text.contains(u'.') || n.tok.text.contains(u'e') || n.tok.text.contains(u'E')
                   ? ColumnKind::Numeric
                   : ColumnKind::Integer;
      case TokenKind::Word:
      case TokenKind::Name: {
        if (n.tok.kind == TokenKind::Word && isBoundary(n)) return ColumnKind::Unknown;
        const ColumnInfo* c = findColumn({}, n.tok.text);
        return c ? c->kind : ColumnKind::Unknown;
      }
      default:
        return ColumnKind::Unknown;
    }
  }

  static bool isNull(const Nodes& v, size_t b, size_t e) {
    return e == b + 1 && v[b].isWord("NULL");
  }

  // Items of a SELECT list at this level: ranges without their alias.
  static std::vector<std::pair<size_t, size_t>> selectItems(const Nodes& v) {
    size_t s = 0;
    while (s < v.size() && !v[s].isWord("SELECT")) ++s;
    if (s >= v.size()) return {};
    size_t b = s + 1;
    while (b < v.size() && (v[b].isWord("DISTINCT") || v[b].isWord("ALL"))) ++b;
    size_t e = b;
    while (e < v.size() && !v[e].isWord("FROM") && !v[e].isWord("INTO") && !v[e].isWord("UNION") &&
           !v[e].isWord("ORDER") && !v[e].isWord("WHERE") && !v[e].isWord("GROUP") &&
           !(v[e].type == Node::Type::Raw && v[e].barrier))
      ++e;
    return splitCommas(v, b, e);
  }

  ColumnKind itemKind(const Nodes& v, std::pair<size_t, size_t> item) const {
    auto [b, e] = item;
    if (e > b + 1 && v[e - 2].isWord("AS"))
      e -= 2;
    else if (e > b + 1 && v[e - 1].isNameLike() && !v[e - 2].isOp(".") &&
             !(v[e - 1].tok.kind == TokenKind::Word && isBoundary(v[e - 1])) &&
             !v[e - 2].isOp("-") && !v[e - 2].isOp("+") && !v[e - 2].isOp("*") &&
             !v[e - 2].isOp("/"))
      e -= 1;
    return typeOf(v, b, e);
  }

  // ---- functions

  static QString dateLiteralOrFail(const QString& text, const QString& where) {
    const QString d = storedDateFromLiteral(text);
    if (d.isEmpty()) fail(notADate(text, where));
    return d;
  }

  void convertDateArg(Nodes& args, const std::vector<std::pair<size_t, size_t>>& parts,
                      size_t index, const QString& fn) {
    if (index >= parts.size()) return;
    const auto [b, e] = parts[index];
    if (e == b + 1 && args[b].isString()) {
      args[b].tok.text = dateLiteralOrFail(args[b].tok.text, fn);
      markDate(args[b], fn);
    }
  }

  // A type as CONVERT and CAST name it: a word, then maybe (n), (p, s) or (MAX).
  static QString typeName(const Nodes& v, size_t b, size_t e) {
    bool ok =
        e > b && e <= b + 2 && v[b].type == Node::Type::Tok && v[b].tok.kind == TokenKind::Word;
    if (ok && e == b + 2) {
      ok = v[b + 1].type == Node::Type::Group;
      for (const Node& k : v[b + 1].kids)
        ok = ok && (k.isOp(",") || k.isWord("MAX") ||
                    (k.type == Node::Type::Tok && k.tok.kind == TokenKind::Number));
    }
    if (!ok) fail(QStringLiteral("Tipo de datos no válido: %1").arg(described(v, b, e)));
    return emitted(v, b, e);
  }

  void rewriteFunction(Nodes& v, size_t i) {
    Node& fn = v[i];
    Nodes& args = v[i + 1].kids;
    const auto parts = splitCommas(args, 0, args.size());
    const QString& f = fn.up;
    static const QHash<QString, QString> renames = {{"LEN", "tsql_len"},
                                                    {"LEFT", "tsql_left"},
                                                    {"RIGHT", "tsql_right"},
                                                    {"CHARINDEX", "tsql_charindex"},
                                                    {"REPLICATE", "tsql_replicate"},
                                                    {"SPACE", "tsql_space"},
                                                    {"STR", "tsql_str"},
                                                    {"DATALENGTH", "tsql_datalength"},
                                                    {"GETDATE", "tsql_getdate"},
                                                    {"UPPER", "tsql_upper"},
                                                    {"LOWER", "tsql_lower"},
                                                    {"REPLACE", "tsql_replace"},
                                                    {"SUBSTRING", "substr"},
                                                    {"ISNULL", "ifnull"},
                                                    {"SYSDATETIME", "tsql_getdate"}};
    auto rename = [&](const QString& to) {
      const Token t = fn.tok;
      fn = wordNode(to);
      fn.tok.pos = t.pos;
    };
    if (f == QLatin1String("ISNULL") && parts.size() != 2)
      fail(QStringLiteral("ISNULL necesita dos argumentos."));
    if (f == QLatin1String("SUM") && parts.size() == 1) {
      // SQL Server adds NUMERIC(p,s) exactly; the doubles SQLite adds are rounded back to s.
      const auto [b, e] = parts[0];
      const ColumnInfo* c = nullptr;
      if (e == b + 1 && args[b].isNameLike())
        c = findColumn({}, args[b].tok.text);
      else if (e == b + 3 && args[b].isNameLike() && args[b + 1].isOp(".") &&
               args[b + 2].isNameLike())
        c = findColumn(args[b].tok.text, args[b + 2].tok.text);
      const int scale =
          c && c->kind == ColumnKind::Numeric ? parseDeclaredType(c->declType).scale : -1;
      if (scale > 0) {
        Node sum = rawNode(QStringLiteral("round(%1, %2)").arg(emitted(v, i, i + 2)).arg(scale),
                           ColumnKind::Numeric);
        v.erase(v.begin() + i + 1);
        v[i] = std::move(sum);
      }
      return;
    }
    if ((f == QLatin1String("MAX") || f == QLatin1String("MIN")) && parts.size() == 1) {
      const auto [b, e] = parts[0];
      const bool simple =
          e == b + 1 || (e == b + 3 && args[b].isNameLike() && args[b + 1].isOp("."));
      if (!simple && isTextKind(typeOf(args, b, e))) addCollate(args, b, e);
      return;
    }
    if (f == QLatin1String("CONVERT")) {
      if (parts.size() < 2 || parts.size() > 3)
        fail(QStringLiteral("CONVERT necesita el tipo, el valor y opcionalmente el estilo."));
      const QString type = typeName(args, parts[0].first, parts[0].second);
      const bool dateToText = parts.size() == 2 && isTextKind(kindOfDeclaredType(type)) &&
                              typeOf(args, parts[1].first, parts[1].second) == ColumnKind::DateTime;
      Nodes kids;
      kids.push_back(stringNode(type));
      kids.insert(kids.end(), args.begin() + parts[0].second, args.end());
      if (dateToText) {  // SQL Server's default style: "Dec 25 2024 10:30AM"
        kids.push_back(opNode(","));
        kids.push_back(rawNode(QStringLiteral("0")));
      }
      args = std::move(kids);
      rename(QStringLiteral("tsql_convert"));
      return;
    }
    if (f == QLatin1String("CAST")) {
      size_t as = args.size();
      for (size_t k = args.size(); k-- > 0;)
        if (args[k].isWord("AS")) {
          as = k;
          break;
        }
      if (as == args.size() || as == 0 || as + 1 >= args.size())
        fail(QStringLiteral("CAST necesita la forma CAST(valor AS tipo)."));
      const QString type = typeName(args, as + 1, args.size());
      const bool dateToText =
          isTextKind(kindOfDeclaredType(type)) && typeOf(args, 0, as) == ColumnKind::DateTime;
      Nodes kids;
      kids.push_back(stringNode(type));
      kids.push_back(opNode(","));
      kids.insert(kids.end(), args.begin(), args.begin() + as);
      if (dateToText) {
        kids.push_back(opNode(","));
        kids.push_back(rawNode(QStringLiteral("0")));
      }
      args = std::move(kids);
      rename(QStringLiteral("tsql_convert"));
      return;
    }
    if (f == QLatin1String("DATEADD") || f == QLatin1String("DATEDIFF") ||
        f == QLatin1String("DATEPART") || f == QLatin1String("DATENAME")) {
      const size_t need = f == QLatin1String("DATEPART") || f == QLatin1String("DATENAME") ? 2 : 3;
      if (parts.size() != need || parts[0].second != parts[0].first + 1 ||
          !args[parts[0].first].isNameLike())
        fail(QStringLiteral("%1 necesita la parte de la fecha y %2 argumentos más.")
                 .arg(fn.tok.text)
                 .arg(need - 1));
      if (f == QLatin1String("DATENAME"))
        fail(QStringLiteral("DATENAME no se traduce en el motor integrado."));
      if (f == QLatin1String("DATEADD")) convertDateArg(args, parts, 2, fn.tok.text);
      if (f == QLatin1String("DATEDIFF")) {
        convertDateArg(args, parts, 1, fn.tok.text);
        convertDateArg(args, parts, 2, fn.tok.text);
      }
      if (f == QLatin1String("DATEPART")) convertDateArg(args, parts, 1, fn.tok.text);
      args[parts[0].first] = stringNode(args[parts[0].first].tok.text.toLower());
      rename(QStringLiteral("tsql_") + f.toLower());
      return;
    }
    if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY")) {
      if (parts.size() != 1) fail(QStringLiteral("%1 necesita un argumento.").arg(fn.tok.text));
      convertDateArg(args, parts, 0, fn.tok.text);
      Nodes kids;
      kids.push_back(stringNode(f.toLower()));
      kids.push_back(opNode(","));
      kids.insert(kids.end(), args.begin(), args.end());
      args = std::move(kids);
      rename(QStringLiteral("tsql_datepart"));
      return;
    }
    if (f == QLatin1String("FN_SOLO_FECHA")) convertDateArg(args, parts, 0, fn.tok.text);
    const auto it = renames.constFind(f);
    if (it != renames.cend()) rename(it.value());
  }

  // ---- TOP

  void rewriteTop(Nodes& v) {
    size_t s = 0;
    while (s < v.size() && !v[s].isWord("SELECT")) ++s;
    if (s >= v.size()) return;
    size_t j = s + 1;
    while (j < v.size() && (v[j].isWord("DISTINCT") || v[j].isWord("ALL"))) ++j;
    if (j >= v.size() || !v[j].isWord("TOP")) return;
    if (j + 1 >= v.size()) fail(QStringLiteral("TOP sin número de filas."));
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
    for (size_t k = s + 1; k < v.size(); ++k)
      if (v[k].isWord("UNION") || v[k].isWord("EXCEPT") || v[k].isWord("INTERSECT"))
        fail(QStringLiteral("TOP en una consulta con UNION no se traduce en el motor integrado."));
    const QString n = emitted({count}, 0, 1);
    if (!percent) {
      Node limit = rawNode(QStringLiteral("LIMIT ") + n);
      limit.barrier = true;
      v.push_back(std::move(limit));
      return;
    }
    if (isNumber && count.tok.text.toDouble() >= 100) return;  // every row
    size_t order = v.size();
    for (size_t k = s; k < v.size(); ++k)
      if (v[k].isWord("ORDER") && k + 1 < v.size() && v[k + 1].isWord("BY")) order = k;
    const QString inner = emitted(v, s, order);
    Node limit = rawNode(QStringLiteral("LIMIT (SELECT CAST((COUNT(*) * (%1) + 99.999999) / 100 "
                                        "AS INTEGER) FROM (%2))")
                             .arg(n, inner));
    limit.barrier = true;
    v.push_back(std::move(limit));
  }

  // ---- SELECT Alias = expression: SQLite would read a comparison

  void rewriteAliasAssignments(Nodes& v) {
    auto items = selectItems(v);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      const auto [b, e] = *it;
      if (e < b + 3 || !v[b].isNameLike() || isBoundary(v[b]) || !v[b + 1].isOp("=")) continue;
      Node alias = v[b];
      v.erase(v.begin() + b, v.begin() + b + 2);
      v.insert(v.begin() + (e - 2), {wordNode("AS"), alias});
    }
  }

  // ---- "+": concatenation or addition

  void rewritePlus(Nodes& v) {
    size_t b = 0;
    while (b < v.size()) {
      if (isBoundary(v[b])) {
        ++b;
        continue;
      }
      size_t e = b;
      while (e < v.size() && !isBoundary(v[e])) ++e;
      size_t replacedEnd = rewriteSegment(v, b, e);
      b = replacedEnd;
    }
  }

  // Rewrites the additive chain in [b,e); returns the index after the (new) segment.
  size_t rewriteSegment(Nodes& v, size_t b, size_t e) {
    std::vector<size_t> ops;
    bool hasPlus = false;
    for (size_t i = b + 1; i < e; ++i) {
      if ((v[i].isOp("+") || v[i].isOp("-")) &&
          !(v[i - 1].type == Node::Type::Tok && v[i - 1].tok.kind == TokenKind::Op)) {
        ops.push_back(i);
        if (v[i].isOp("+")) hasPlus = true;
      }
    }
    if (!hasPlus) return e;
    size_t start = b;
    QString acc;
    ColumnKind accKind = ColumnKind::Unknown;
    bool accNull = false;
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
        acc = u'(' + acc + QLatin1String(") || (") + operand + u')';
        accKind = ColumnKind::Text;
        accNull = false;
      } else if ((isNumberKind(accKind) || accNull) && (isNumberKind(kind) || null)) {
        acc = acc + QLatin1String(" + ") + operand;
        accKind = accNull ? kind : null ? accKind : widerNumber(accKind, kind);
        accNull = false;
      } else if (accKind == ColumnKind::DateTime && isNumberKind(kind)) {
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
    v.erase(v.begin() + b + 1, v.begin() + e);
    v[b] = rawNode(u'(' + acc + u')', accKind);
    return b + 1;
  }

  // ---- comparisons: collation and dates

  static size_t segmentStart(const Nodes& v, size_t end) {
    size_t b = end;
    while (b > 0 && !isBoundary(v[b - 1])) --b;
    return b;
  }
  static size_t segmentEnd(const Nodes& v, size_t b) {
    size_t e = b;
    while (e < v.size() && !isBoundary(v[e])) ++e;
    return e;
  }

  void convertLiteralIfDate(Nodes& v, size_t b, size_t e, ColumnKind other, const QString& what) {
    if (other == ColumnKind::DateTime && e == b + 1 && v[b].isString() && !v[b].asDate) {
      v[b].tok.text = dateLiteralOrFail(v[b].tok.text, what);
      markDate(v[b], what);
    }
  }

  // Puts COLLATE TSQL after the operand [b,e); returns how many nodes the list grew by.
  static long addCollate(Nodes& v, size_t b, size_t e) {
    if (v[e - 1].type == Node::Type::Raw && v[e - 1].collation) return 0;  // its own COLLATE
    const bool simple = e == b + 1 || (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp(".")) ||
                        (e == b + 2 && v[b + 1].type == Node::Type::Group);
    long grown = 0;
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

  static bool isNumberLiteral(const Nodes& v, size_t b, size_t e) {
    auto number = [&](size_t i) {
      return v[i].type == Node::Type::Tok && v[i].tok.kind == TokenKind::Number;
    };
    return (e == b + 1 && number(b)) || (e == b + 2 && v[b].isOp("-") && number(b + 1));
  }

  // Replaces [b,e) by its value converted to a number like the literal, as SQL Server does.
  static void toNumber(Nodes& v, size_t b, size_t e, const QString& literal) {
    const bool integral =
        !literal.contains(u'.') && !literal.contains(u'e') && !literal.contains(u'E');
    Node n = rawNode(
        QStringLiteral("tsql_convert('%1', %2)")
            .arg(integral ? QLatin1String("bigint") : QLatin1String("float"), emitted(v, b, e)),
        integral ? ColumnKind::Integer : ColumnKind::Float);
    v.erase(v.begin() + b + 1, v.begin() + e);
    v[b] = std::move(n);
  }

  // ---- "/": SQLite divides whole numbers held in NUMERIC columns as integers

  static bool isBinaryAdditive(const Nodes& v, size_t i, size_t b) {
    return i > b && (v[i].isOp("+") || v[i].isOp("-")) &&
           !(v[i - 1].type == Node::Type::Tok && v[i - 1].tok.kind == TokenKind::Op);
  }

  void rewriteDivision(Nodes& v) {
    size_t b = 0;
    while (b < v.size()) {
      if (isBoundary(v[b])) {
        ++b;
        continue;
      }
      size_t e = segmentEnd(v, b);
      size_t termStart = b;
      for (size_t k = b; k < e; ++k) {
        if (isBinaryAdditive(v, k, b)) termStart = k + 1;
        if (!v[k].isOp("/") || k == termStart) continue;
        size_t re = k + 1;
        while (re < e && !v[re].isOp("*") && !v[re].isOp("/") && !v[re].isOp("%") &&
               !isBinaryAdditive(v, re, b))
          ++re;
        const ColumnKind lk = typeOf(v, termStart, k), rk = typeOf(v, k + 1, re);
        if (lk != ColumnKind::Numeric && lk != ColumnKind::Float && rk != ColumnKind::Numeric &&
            rk != ColumnKind::Float)
          continue;
        Node cast = rawNode(QStringLiteral("CAST(%1 AS REAL)").arg(emitted(v, termStart, k)),
                            ColumnKind::Float);
        v.erase(v.begin() + termStart + 1, v.begin() + k);
        v[termStart] = std::move(cast);
        e -= k - termStart - 1;
        k = termStart + 1;
      }
      b = e;
    }
  }

  // ---- GROUP BY / ORDER BY on text expressions group and sort as the collation does

  void rewriteOrdering(Nodes& v) {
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
        while (e < v.size() && !v[e].isOp(",") && !v[e].isWord("HAVING") && !v[e].isWord("ORDER") &&
               !v[e].isWord("UNION") && !v[e].isWord("ASC") && !v[e].isWord("DESC") &&
               !v[e].isWord("COLLATE") && !(v[e].type == Node::Type::Raw && v[e].barrier))
          ++e;
        const bool simple = e == b + 1 || (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp("."));
        const bool alias =
            e == b + 1 && v[b].isNameLike() && textAliases.contains(v[b].tok.text.toUpper());
        if (e > b && ((!simple && isTextKind(typeOf(v, b, e))) || alias))
          e = size_t(long(e) + addCollate(v, b, e));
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

  void rewriteComparisons(Nodes& v) {
    for (size_t k = 0; k < v.size(); ++k) {
      const bool cmp = isComparison(v[k]);
      const bool in = v[k].isWord("IN");
      const bool between = v[k].isWord("BETWEEN");
      if (!cmp && !in && !between) continue;
      size_t le = k;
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
          k = lb + 1;
          continue;
        }
        if (isTextKind(rk) && isNumberLiteral(v, lb, le)) {
          toNumber(v, k + 1, re, v[le - 1].tok.text);
          continue;
        }
        convertLiteralIfDate(v, k + 1, re, lk, what);
        convertLiteralIfDate(v, lb, le, rk, described(v, k + 1, re));
        text = text || isTextKind(rk);
        numeric = numeric || isNumberKind(rk) || rk == ColumnKind::DateTime;
      } else if (between) {
        size_t e1 = segmentEnd(v, k + 1);
        convertLiteralIfDate(v, k + 1, e1, lk, what);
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
          k = lb + 1 + (k - le);  // the IN, after the one node the operand became
          continue;
        }
        if (lk == ColumnKind::DateTime) {
          Nodes& items = v[k + 1].kids;
          for (const auto& p : splitCommas(items, 0, items.size()))
            convertLiteralIfDate(items, p.first, p.second, lk, what);
        }
      }
      if (text && !numeric) k = size_t(long(k) + addCollate(v, lb, le));
    }
  }

  // ---- lists, recursively

  void rewriteList(Nodes& v) {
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
    rewriteOrdering(v);
  }

  // ---- statement kinds

  std::vector<QString> insertColumns(const Nodes& v, size_t tableAt, size_t* after) {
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

  void convertRowDates(Nodes& items, const std::vector<std::pair<size_t, size_t>>& parts,
                       const QString& table, const std::vector<QString>& cols) {
    for (size_t c = 0; c < parts.size() && c < cols.size(); ++c) {
      const ColumnInfo* info = columnIn(table, cols[c]);
      if (info) convertLiteralIfDate(items, parts[c].first, parts[c].second, info->kind, cols[c]);
    }
  }

  void translateInsert(Nodes& v, Statement& st) {
    if (v.size() > 1 && !v[1].isWord("INTO")) v.insert(v.begin() + 1, wordNode("INTO"));
    if (v.size() < 3 || !v[2].isNameLike()) fail(QStringLiteral("INSERT sin tabla de destino."));
    st.insertTable = v[2].tok.text;
    if (const TableInfo* info = tableInfo(st.insertTable))
      for (const ColumnInfo& c : *info) st.insertsIdentity = st.insertsIdentity || c.rowidAlias;
    size_t i = 0;
    const std::vector<QString> cols = insertColumns(v, 2, &i);
    if (i < v.size() && v[i].isWord("VALUES")) {
      for (++i; i < v.size(); ++i) {
        if (v[i].type != Node::Type::Group) continue;
        Nodes& items = v[i].kids;
        convertRowDates(items, splitCommas(items, 0, items.size()), st.insertTable, cols);
      }
    } else if (i < v.size() && v[i].isWord("SELECT")) {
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

  void translateDelete(Nodes& v) {
    if (v.size() > 1 && v[1].isWord("TOP"))
      fail(QStringLiteral("DELETE TOP no se traduce en el motor integrado."));
    if (v.size() > 1 && !v[1].isWord("FROM")) v.insert(v.begin() + 1, wordNode("FROM"));
    for (size_t i = 2; i < v.size(); ++i)
      if (v[i].isWord("FROM") || v[i].isWord("JOIN"))
        fail(
            QStringLiteral("DELETE con un segundo FROM o JOIN no se traduce en el motor "
                           "integrado."));
  }

  void markAssignments(Nodes& v, size_t set, size_t stop, const QString& table) {
    bool target = true;
    size_t targetStart = set + 1;
    for (size_t i = set + 1; i < stop; ++i) {
      if (target && v[i].isOp("=")) {
        v[i].assign = true;
        target = false;
        // SQLite names the column alone: "a.COL =" becomes "COL =".
        if (i == targetStart + 3 && v[targetStart + 1].isOp(".")) {
          v.erase(v.begin() + targetStart, v.begin() + targetStart + 2);
          i -= 2;
          stop -= 2;
        }
        const size_t ve = segmentEnd(v, i + 1);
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
  void translateUpdate(Nodes& v) {
    if (v.size() < 3 || !v[1].isNameLike()) fail(QStringLiteral("UPDATE sin tabla de destino."));
    if (v[1].isWord("TOP")) fail(QStringLiteral("UPDATE TOP no se traduce en el motor integrado."));
    size_t set = 2;
    while (set < v.size() && !v[set].isWord("SET")) ++set;
    if (set >= v.size()) fail(QStringLiteral("UPDATE sin SET."));
    size_t from = set, where = v.size();
    for (size_t i = set; i < v.size(); ++i) {
      if (v[i].isWord("FROM") && from == set) from = i;
      if (v[i].isWord("WHERE")) {
        where = i;
        break;
      }
    }
    const QString target = v[1].tok.text;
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
        out.push_back(groupNode(std::move(c)));
        first = false;
      }
      if (where < v.size()) {
        if (!first) out.push_back(wordNode("AND"));
        out.push_back(groupNode(Nodes(v.begin() + where + 1, v.end())));
      }
    }
    v = std::move(out);
    markAssignments(v, setAt, setEnd, table);
  }

  // CREATE TABLE / ALTER TABLE ADD: text columns compare as on SQL Server, IDENTITY counts.
  void rewriteColumnDef(Nodes& v, size_t b, size_t e, Nodes& out) {
    if (e <= b + 1 || !v[b].isNameLike() || v[b].isWord("CONSTRAINT") || v[b].isWord("PRIMARY") ||
        v[b].isWord("UNIQUE") || v[b].isWord("FOREIGN") || v[b].isWord("CHECK")) {
      out.insert(out.end(), v.begin() + b, v.begin() + e);
      return;
    }
    size_t i = b + 1;
    const Node& type = v[i];
    size_t typeEnd = i + 1;
    if (typeEnd < e && v[typeEnd].type == Node::Type::Group) ++typeEnd;
    bool hasCollate = false, identity = false;
    for (size_t k = typeEnd; k < e; ++k) {
      if (v[k].type == Node::Type::Raw && v[k].collation) hasCollate = true;
      if (v[k].isWord("IDENTITY")) identity = true;
    }
    out.push_back(v[b]);
    if (identity) {
      out.push_back(rawNode(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")));
      for (size_t k = typeEnd; k < e; ++k) {
        if (v[k].isWord("IDENTITY")) {
          if (k + 1 < e && v[k + 1].type == Node::Type::Group) ++k;
          continue;
        }
        if (v[k].isWord("PRIMARY") && k + 1 < e && v[k + 1].isWord("KEY")) {
          ++k;
          continue;
        }
        if (v[k].isWord("CLUSTERED") || v[k].isWord("NONCLUSTERED")) continue;
        out.push_back(v[k]);
      }
      return;
    }
    const bool maxLength =
        typeEnd == i + 2 && !v[i + 1].kids.empty() && v[i + 1].kids[0].isWord("MAX");
    out.insert(out.end(), v.begin() + i, v.begin() + (maxLength ? i + 1 : typeEnd));
    const QString t = type.type == Node::Type::Tok ? type.up : QString();
    if (!hasCollate && (t.endsWith(QLatin1String("CHAR")) || t == QLatin1String("TEXT") ||
                        t == QLatin1String("NTEXT")))
      out.push_back(rawNode(QStringLiteral("COLLATE TSQL")));
    out.insert(out.end(), v.begin() + typeEnd, v.begin() + e);
  }

  void translateDdl(Nodes& v) {
    if (v.size() > 3 && v[0].isWord("CREATE") && v[1].isWord("TABLE") &&
        v[3].type == Node::Type::Group) {
      Nodes& defs = v[3].kids;
      Nodes out;
      for (const auto& p : splitCommas(defs, 0, defs.size())) {
        if (!out.empty()) out.push_back(opNode(","));
        rewriteColumnDef(defs, p.first, p.second, out);
      }
      defs = std::move(out);
      return;
    }
    if (v.size() > 4 && v[0].isWord("ALTER") && v[1].isWord("TABLE") && v[3].isWord("ADD") &&
        !v[4].isWord("CONSTRAINT")) {
      Nodes out(v.begin(), v.begin() + 4);
      size_t b = 4;
      if (v[b].isWord("COLUMN")) out.push_back(v[b++]);
      for (size_t k = b; k < v.size(); ++k)
        if (v[k].isOp(","))
          fail(
              QStringLiteral("ALTER TABLE ... ADD de varias columnas no se traduce en el motor "
                             "integrado."));
      rewriteColumnDef(v, b, v.size(), out);
      v = std::move(out);
      return;
    }
    if (v.size() > 3 && v[0].isWord("ALTER") && v[1].isWord("TABLE") &&
        (v[3].isWord("ALTER") || (v[3].isWord("ADD") && v.size() > 4 && v[4].isWord("CONSTRAINT"))))
      fail(QStringLiteral("ALTER TABLE ... %1 no se traduce en el motor integrado.")
               .arg(v[3].isWord("ALTER") ? QStringLiteral("ALTER COLUMN")
                                         : QStringLiteral("ADD CONSTRAINT")));
  }

  void translate(Statement& st) {
    size_t i = 0;
    Nodes v = parseList(st.tokens, i, 0);
    if (v.empty()) fail(QStringLiteral("Instrucción vacía."));
    prepass(v);
    // Dropping hints can leave nothing of a malformed statement.
    if (v.empty()) fail(QStringLiteral("Instrucción vacía."));
    collectTables(v);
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
      v = Nodes{wordNode("DELETE"), wordNode("FROM"), v[2]};
      st.changesRows = true;
    } else {
      fail(QStringLiteral("La instrucción %1 no se traduce en el motor integrado.")
               .arg(v[0].type == Node::Type::Tok ? v[0].tok.text : QStringLiteral("(...)")));
    }
    rewriteList(v);
    if (first == QLatin1String("SELECT")) {
      const auto items = selectItems(v);
      bool star = false;
      for (const auto& p : items)
        if (v[p.second - 1].isOp("*")) star = true;
      st.columnKinds.clear();
      if (!star)
        for (const auto& p : items) st.columnKinds.push_back(itemKind(v, p));
    }
    st.sql = emitted(v, 0, v.size());
  }
};

// ---------------------------------------------------------------- batch splitting

bool startsStatement(const Token& t) {
  static const char* words[] = {"SELECT",   "INSERT",    "UPDATE", "DELETE", "BEGIN",   "COMMIT",
                                "ROLLBACK", "IF",        "SET",    "EXEC",   "EXECUTE", "PRINT",
                                "RETURN",   "CREATE",    "ALTER",  "DROP",   "DECLARE", "TRUNCATE",
                                "WHILE",    "RAISERROR", "SAVE",   "USE",    "GRANT"};
  if (t.kind != TokenKind::Word) return false;
  for (const char* w : words)
    if (t.isWord(w)) return true;
  return false;
}

struct Splitter {
  const QString& text;
  const std::vector<Token>& t;
  const SchemaLookup& schema;
  BatchTemplate* tmpl = nullptr;
  size_t i = 0;

  QString sourceOf(size_t b, size_t e) const {
    if (b >= e) return {};
    if (!tmpl) return text.mid(t[b].pos, t[e - 1].end - t[b].pos);
    QString s;
    for (size_t k = b; k < e; ++k) {
      if (k > b) s += QStringView(text).mid(t[k - 1].end, t[k].pos - t[k - 1].end);
      if (t[k].slot >= 0) {
        s += QChar(kMark);
        s += QString::number(t[k].slot);
        s += QChar(kAsSource);
      } else {
        s += QStringView(text).mid(t[k].pos, t[k].end - t[k].pos);
      }
    }
    return s;
  }

  bool at(const char* w) const { return i < t.size() && t[i].isWord(w); }

  void skipSemicolons() {
    while (i < t.size() && t[i].isOp(";")) ++i;
  }

  // Optional transaction name after BEGIN/COMMIT/ROLLBACK TRAN.
  void skipTransactionName() {
    if (i < t.size() && (t[i].kind == TokenKind::Variable ||
                         (t[i].kind == TokenKind::Word && !startsStatement(t[i]) &&
                          !t[i].isWord("ELSE") && !t[i].isWord("END"))))
      ++i;
  }

  size_t simpleEnd(size_t b) const {
    const Token& first = t[b];
    int depth = 0, cases = 0;
    bool sawSelectOrValues = false, sawSet = false;
    size_t j = b + 1;
    for (; j < t.size(); ++j) {
      const Token& k = t[j];
      if (k.isOp("(")) {
        ++depth;
        continue;
      }
      if (k.isOp(")")) {
        if (--depth < 0) fail(QStringLiteral("Paréntesis de cierre sin abrir."));
        continue;
      }
      if (depth > 0) continue;
      if (k.isOp(";")) break;
      if (k.isWord("CASE")) {
        ++cases;
        continue;
      }
      if (k.isWord("END")) {
        if (cases == 0) break;
        --cases;
        continue;
      }
      if (k.isWord("ELSE") && cases == 0) break;
      if (k.isWord("VALUES")) sawSelectOrValues = true;
      if (!startsStatement(k)) continue;
      const Token& prev = t[j - 1];
      if (k.isWord("SELECT")) {
        if (prev.isWord("UNION") || prev.isWord("ALL") || prev.isWord("EXCEPT") ||
            prev.isWord("INTERSECT") || prev.isWord("AS") ||
            (first.isWord("INSERT") && !sawSelectOrValues)) {
          sawSelectOrValues = true;
          continue;
        }
      } else if (k.isWord("SET")) {
        if (first.isWord("UPDATE") && !sawSet) {
          sawSet = true;
          continue;
        }
      } else if (k.isWord("INSERT") || k.isWord("UPDATE") || k.isWord("DELETE")) {
        if (prev.isWord("ON") || prev.isWord("FOR") || prev.isWord("OF") || prev.isOp(","))
          continue;
      }
      break;
    }
    if (depth > 0) fail(QStringLiteral("Falta cerrar un paréntesis."));
    return j;
  }

  Statement simple(size_t b, size_t e) {
    Statement st;
    st.kind = Statement::Kind::Sql;
    st.tokens.assign(t.begin() + b, t.begin() + e);
    st.source = sourceOf(b, e);
    return st;
  }

  void translateSimple(Statement& st) {
    Translator tr(schema, tmpl);
    try {
      tr.translate(st);
    } catch (const Failed& f) {
      throw TranslationError{f.message, st.source};
    }
  }

  // SET options that change nothing here; any other SET is refused.
  void setStatement(size_t b, size_t e, std::vector<Statement>& out) {
    static const char* ignored[] = {
        "NOCOUNT",        "ANSI_NULLS",   "ANSI_WARNINGS",           "QUOTED_IDENTIFIER",
        "ARITHABORT",     "ANSI_PADDING", "CONCAT_NULL_YIELDS_NULL", "XACT_ABORT",
        "TRANSACTION",    "LOCK_TIMEOUT", "DEADLOCK_PRIORITY",       "LANGUAGE",
        "IDENTITY_INSERT"};
    bool harmless = false;
    if (e > b + 1) {
      const Token& opt = t[b + 1];
      for (const char* w : ignored) harmless = harmless || opt.isWord(w);
      harmless = harmless || (opt.isWord("DATEFORMAT") && e == b + 3 && t[b + 2].isWord("DMY"));
    }
    Statement st;
    st.kind = Statement::Kind::Nothing;
    st.source = sourceOf(b, e);
    if (!harmless)
      throw TranslationError{
          QStringLiteral("La instrucción SET no se traduce en el motor integrado."), st.source};
    out.push_back(std::move(st));
  }

  int nesting = 0;  // IF and BEGIN ... END inside one another

  void statement(std::vector<Statement>& out) {
    skipSemicolons();
    if (i >= t.size()) return;
    const size_t b = i;
    const Token& k = t[i];
    struct Nest {
      int& n;
      explicit Nest(int& x) : n(++x) {}
      ~Nest() { --n; }
    } nest(nesting);
    try {
      if (nesting > 100) fail(QStringLiteral("Demasiados IF o BEGIN anidados."));
      if (k.isWord("BEGIN")) {
        ++i;
        if (at("TRAN") || at("TRANSACTION")) {
          ++i;
          skipTransactionName();
          Statement st;
          st.kind = Statement::Kind::Begin;
          st.source = sourceOf(b, i);
          out.push_back(std::move(st));
          return;
        }
        if (at("TRY") || at("DISTRIBUTED"))
          fail(QStringLiteral("BEGIN %1 no se traduce en el motor integrado.").arg(t[i].text));
        Statement block;
        block.kind = Statement::Kind::Block;
        while (true) {
          skipSemicolons();
          if (i >= t.size()) fail(QStringLiteral("BEGIN sin END."));
          if (at("END")) {
            ++i;
            break;
          }
          statement(block.body);
        }
        block.source = sourceOf(b, i);
        out.push_back(std::move(block));
        return;
      }
      if (k.isWord("COMMIT") || k.isWord("ROLLBACK")) {
        ++i;
        if (at("TRAN") || at("TRANSACTION") || at("WORK")) ++i;
        skipTransactionName();
        Statement st;
        st.kind = k.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback;
        st.source = sourceOf(b, i);
        out.push_back(std::move(st));
        return;
      }
      if (k.isWord("IF")) {
        ++i;
        int depth = 0;
        size_t c = i;
        for (; c < t.size(); ++c) {
          if (t[c].isOp("(")) ++depth;
          if (t[c].isOp(")") && --depth < 0)
            fail(QStringLiteral("Paréntesis de cierre sin abrir."));
          if (depth == 0 && startsStatement(t[c])) break;
        }
        if (depth > 0) fail(QStringLiteral("Falta cerrar un paréntesis."));
        if (c == i) fail(QStringLiteral("IF sin condición."));
        if (c >= t.size()) fail(QStringLiteral("IF sin instrucción."));
        Statement st;
        st.kind = Statement::Kind::If;
        // The condition runs as a query giving 1 or 0.
        std::vector<Token> cond;
        auto word = [&](const char* w) {
          Token x;
          x.kind = TokenKind::Word;
          x.text = QString::fromLatin1(w);
          x.pos = t[i].pos;
          cond.push_back(x);
        };
        word("SELECT");
        word("CASE");
        word("WHEN");
        cond.insert(cond.end(), t.begin() + i, t.begin() + c);
        word("THEN");
        cond.push_back(Token{TokenKind::Number, "1", t[i].pos, t[i].pos});
        word("ELSE");
        cond.push_back(Token{TokenKind::Number, "0", t[i].pos, t[i].pos});
        word("END");
        st.tokens = std::move(cond);
        i = c;
        statement(st.body);
        if (st.body.empty()) fail(QStringLiteral("IF sin instrucción."));
        skipSemicolons();
        if (at("ELSE")) {
          ++i;
          statement(st.elseBody);
          if (st.elseBody.empty()) fail(QStringLiteral("ELSE sin instrucción."));
        }
        st.source = sourceOf(b, i);
        {
          Statement probe;
          probe.tokens = st.tokens;
          probe.source = st.source;
          translateSimple(probe);
          st.sql = probe.sql;
        }
        out.push_back(std::move(st));
        return;
      }
      if (k.isWord("ELSE") || k.isWord("END"))
        fail(QStringLiteral("%1 sin su IF o BEGIN.").arg(k.text.toUpper()));
      const size_t e = simpleEnd(b);
      i = e;
      if (k.isWord("SET")) return setStatement(b, e, out);
      static const char* refused[] = {"EXEC",  "EXECUTE",   "DECLARE", "PRINT", "RETURN",
                                      "WHILE", "RAISERROR", "SAVE",    "USE",   "GRANT"};
      for (const char* w : refused)
        if (k.isWord(w))
          fail(QStringLiteral("La instrucción %1 no se traduce en el motor integrado.")
                   .arg(k.text.toUpper()));
      Statement st = simple(b, e);
      translateSimple(st);
      out.push_back(std::move(st));
    } catch (const Failed& f) {
      throw TranslationError{f.message, sourceOf(b, std::max(i, std::min(b + 1, t.size())))};
    }
  }
};

}  // namespace

Translation translateBatch(const QString& batch, const SchemaLookup& schema, BatchTemplate* tmpl) {
  Translation result;
  std::vector<Token> tokens;
  if (auto err = tokenize(batch, tokens)) {
    result.error = TranslationError{err->message, batch.trimmed()};
    return result;
  }
  // GO alone on its line ends a batch in SQL Server's tools: here it ends a statement.
  auto lineEdge = [&](qsizetype i, int step) {
    for (; i >= 0 && i < batch.size(); i += step) {
      const QChar c = batch.at(i);
      if (c == u'\n' || c == u'\r') return true;
      if (c != u' ' && c != u'\t') return false;
    }
    return true;
  };
  for (Token& t : tokens)
    if (t.isWord("GO") && lineEdge(t.pos - 1, -1) && lineEdge(t.end, 1)) {
      t.kind = TokenKind::Op;
      t.text = QStringLiteral(";");
    }
  if (tmpl) {
    *tmpl = BatchTemplate{};
    tmpl->dateWhere.resize(tokens.size());
  }
  struct EmitSlots {
    explicit EmitSlots(bool on) : was(tEmitSlots) { tEmitSlots = on; }
    ~EmitSlots() { tEmitSlots = was; }
    bool was;
  } emitSlots(tmpl != nullptr);
  Splitter sp{batch, tokens, schema, tmpl};
  try {
    while (sp.i < tokens.size()) sp.statement(result.statements);
  } catch (const TranslationError& e) {
    result.error = e;
    result.statements.clear();
  }
  return result;
}

std::optional<TranslationError> retranslate(Statement& st, const SchemaLookup& schema) {
  if (st.kind != Statement::Kind::Sql && st.kind != Statement::Kind::If) return std::nullopt;
  Translator tr(schema, nullptr);
  Statement probe;
  probe.tokens = st.tokens;
  try {
    tr.translate(probe);
  } catch (const Failed& f) {
    return TranslationError{f.message, st.source};
  }
  st.sql = probe.sql;
  st.columnKinds = probe.columnKinds;
  st.insertsIdentity = probe.insertsIdentity;
  return std::nullopt;
}

bool holdsMarkers(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= kMark && c.unicode() <= kAsSource) return true;
  return false;
}

namespace {

// Replaces the markers of a template text by the batch's literals.
bool fill(const QString& templ, const BatchTemplate& info, const QString& batch,
          const LiteralScan& scan, QString& out, QString* error) {
  out.clear();
  out.reserve(templ.size() + 64);
  const qsizetype n = templ.size();
  qsizetype from = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (templ.at(i).unicode() != kMark) continue;
    out += QStringView(templ).mid(from, i - from);
    qsizetype j = i + 1;
    int slot = 0;
    while (j < n && templ.at(j).isDigit()) slot = slot * 10 + templ.at(j++).digitValue();
    if (j >= n || slot >= int(scan.literals.size())) return false;
    const LiteralSlot& s = scan.literals[size_t(slot)];
    const char16_t how = templ.at(j).unicode();
    QStringView written = QStringView(batch).mid(s.pos, s.end - s.pos);
    if (how == kAsSource) {
      out += written;
    } else {
      if (s.national) written = written.mid(1);
      if (how == kAsDate) {
        QString value = written.mid(1, written.size() - 2).toString();
        value.replace(QStringLiteral("''"), QStringLiteral("'"));
        const QString date = storedDateFromLiteral(value);
        if (date.isEmpty()) {
          const QString where =
              size_t(slot) < info.dateWhere.size() ? info.dateWhere[size_t(slot)] : QString();
          *error = notADate(value, where);
          return false;
        }
        out += u'\'';
        out += date;
        out += u'\'';
      } else {
        out += written;
      }
    }
    from = i = j;
    ++from;
  }
  out += QStringView(templ).mid(from);
  return true;
}

}  // namespace

std::optional<TranslationError> instantiate(const std::vector<Statement>& templ,
                                            const BatchTemplate& info, const QString& batch,
                                            const LiteralScan& scan, std::vector<Statement>& out) {
  out.clear();
  out.reserve(templ.size());
  for (const Statement& t : templ) {
    Statement st;
    st.kind = t.kind;
    st.columnKinds = t.columnKinds;
    st.changesRows = t.changesRows;
    st.ddl = t.ddl;
    st.insertTable = t.insertTable;  // no tokens: a template never holds DDL to translate after
    st.insertsIdentity = t.insertsIdentity;
    QString error;
    if (!fill(t.source, info, batch, scan, st.source, &error))
      return TranslationError{QStringLiteral("Texto de la instrucción no válido."), batch};
    if (!fill(t.sql, info, batch, scan, st.sql, &error))
      return TranslationError{
          error.isEmpty() ? QStringLiteral("Texto de la instrucción no válido.") : error,
          st.source};
    if (auto e = instantiate(t.body, info, batch, scan, st.body)) return e;
    if (auto e = instantiate(t.elseBody, info, batch, scan, st.elseBody)) return e;
    out.push_back(std::move(st));
  }
  return std::nullopt;
}

}  // namespace tsql
