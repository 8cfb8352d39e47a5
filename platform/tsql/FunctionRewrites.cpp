/*
 * Turns SQL Server function calls into ones the SQLite engine can run, mostly functions with a
 * tsql_ prefix. rewriteFunction is the entry: v[i] is the call's name and v[i + 1] the group with
 * its arguments, which it splits at commas and gives to a specific rewriter or just renames. The
 * ranges from splitCommas are indexes into the argument list, so they must be used before nodes
 * are added or removed. Nested CAST and CONVERT calls have to be rewritten before the call around
 * them, since their type is read from the tsql_convert form.
 */
#include "platform/tsql/StatementTranslator.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Template.h"

#include <algorithm>

namespace tsql::detail {

// Stops the translation when the text is no date, with where naming the place in the message. An
// empty text is not refused, as it reads as 1900-01-01.
QString StatementTranslator::dateLiteralOrFail(const QString& text, const QString& where) {
  const QString d = storedDateFromLiteral(text);
  if (d.isEmpty()) fail(notADate(text, where));
  return d;
}

// Converts the argument in place when it is a single string literal: '25/12/2024' becomes
// '2024-12-25 00:00:00.000'. A column, a longer expression or a missing argument is left alone, so
// callers need not check the count first.
void StatementTranslator::convertDateArg(Nodes& args,
                                         const std::vector<std::pair<size_t, size_t>>& parts,
                                         size_t index, const QString& fn) {
  if (index >= parts.size()) return;
  const auto [b, e] = parts[index];
  if (e == b + 1 && args[b].isString()) {
    args[b].tok.text = dateLiteralOrFail(args[b].tok.text, fn);
    markDate(args[b], fn);
  }
}

// A type as CONVERT and CAST name it: a word, then maybe (n), (p, s) or (MAX).
QString StatementTranslator::typeName(const Nodes& v, size_t b, size_t e) {
  // At most two nodes are accepted, a word and a group of numbers, commas or MAX. DECIMAL(10,2)
  // passes; a two-word name such as DOUBLE PRECISION is refused.
  bool ok = e > b && e <= b + 2 && v[b].type == Node::Type::Tok && v[b].tok.kind == TokenKind::Word;
  if (ok && e == b + 2) {
    ok = v[b + 1].type == Node::Type::Group;
    for (const Node& k : v[b + 1].kids)
      ok = ok && (k.isOp(",") || k.isWord("MAX") ||
                  (k.type == Node::Type::Tok && k.tok.kind == TokenKind::Number));
  }
  if (!ok) fail(QStringLiteral("Tipo de datos no válido: %1").arg(described(v, b, e)));
  return emitted(v, b, e);
}

// The type string of a CONVERT or CAST the expression is (in a template its lengths may be
// markers, filled in only when it runs); nullptr when it is none.
const Node* StatementTranslator::convertTypeNode(const Nodes& v, size_t b, size_t e) {
  // A collation after the call does not change its type, so it is set aside before the shape is
  // tested.
  if (e > b && v[e - 1].type == Node::Type::Raw && v[e - 1].collation) --e;
  if (e == b + 2 && v[b].isWord("TSQL_CONVERT") && v[b + 1].isGroup() && !v[b + 1].kids.empty() &&
      v[b + 1].kids[0].isString())
    return &v[b + 1].kids[0];
  // Parentheses around the call are looked through, however many there are.
  if (e == b + 1 && v[b].isGroup()) return convertTypeNode(v[b].kids, 0, v[b].kids.size());
  return nullptr;
}

// The type an expression has on SQL Server, where the schema or a CAST says it: a column's
// declared type or CONVERT's; empty when not known.
QString StatementTranslator::declaredTypeOf(const Nodes& v, size_t b, size_t e) const {
  // A conversion's type comes first, since it overrides that of the column inside it. After that
  // the expression must be a column, alone or qualified, or either of these in parentheses.
  if (const Node* t = convertTypeNode(v, b, e)) return t->tok.text;
  if (e > b && v[e - 1].type == Node::Type::Raw && v[e - 1].collation) --e;
  const ColumnInfo* c = nullptr;
  // A bare word that isBoundary recognises is not looked up as a column; a token of kind Name with
  // the same text still is.
  if (e == b + 1 && v[b].isNameLike() && !(v[b].tok.kind == TokenKind::Word && isBoundary(v[b])))
    c = findColumn({}, v[b].tok.text);
  else if (e == b + 3 && v[b].isNameLike() && v[b + 1].isOp(".") && v[b + 2].isNameLike())
    c = findColumn(v[b].tok.text, v[b + 2].tok.text);
  if (c) return c->declType;
  if (e == b + 1 && v[b].isGroup()) return declaredTypeOf(v[b].kids, 0, v[b].kids.size());
  return {};
}

// A declared type as CONVERT writes it ("varchar(3)", "numeric(18,4)"); empty for the types
// a replacement value need not be cut to (dates, texts without a length).
static QString convertibleType(const QString& decl) {
  const DeclaredType t = parseDeclaredType(decl);
  // A CAST's own type in a template: CONVERT reads its lengths when it runs.
  if (decl.contains(QChar(kMark)))
    return t.kind == ColumnKind::Text || isNumberKind(t.kind) ? decl : QString();
  switch (t.kind) {
    case ColumnKind::Text:
      // TEXT and VARCHAR(MAX) have no length to cut to, so they give an empty type and the value
      // stays whole.
      if (t.length <= 0 || !t.name.endsWith(QLatin1String("CHAR"))) return {};
      return QStringLiteral("%1(%2)").arg(t.name.toLower()).arg(t.length);
    case ColumnKind::Integer:
      // SMALLINT and TINYINT are written as int too; BIGINT alone keeps its own name, as int would
      // be too narrow for it.
      return t.name == QLatin1String("BIGINT") ? QStringLiteral("bigint") : QStringLiteral("int");
    case ColumnKind::Bit:
      return QStringLiteral("bit");
    case ColumnKind::Numeric:
      if (t.name.endsWith(QLatin1String("MONEY"))) return t.name.toLower();
      // NUMERIC without arguments becomes numeric(18,0), SQL Server's default.
      return QStringLiteral("numeric(%1,%2)").arg(t.precision > 0 ? t.precision : 18).arg(t.scale);
    default:
      return {};
  }
}

// ISNULL(a, b) gives b in a's type: ISNULL(CAST(NULL AS varchar(3)), 'abcdef') is 'abc'.
void StatementTranslator::cutToFirstType(Nodes& args, const std::vector<Range>& parts) {
  // Needs two ranges in parts, which rewriteFunction checks before the call. The second argument x
  // becomes (tsql_convert('varchar(3)', x)).
  const QString type = convertibleType(declaredTypeOf(args, parts[0].first, parts[0].second));
  const auto [b, e] = parts[1];
  // With an unknown first type there is nothing to cut to, and a NULL replacement has nothing to
  // cut.
  if (type.isEmpty() || isNull(args, b, e)) return;
  Nodes kids;
  kids.push_back(stringNode(type));
  kids.push_back(opNode(","));
  kids.insert(kids.end(), args.begin() + b, args.begin() + e);
  Nodes call;
  call.push_back(wordNode(QStringLiteral("tsql_convert")));
  call.push_back(groupNode(std::move(kids)));
  args.erase(args.begin() + b, args.begin() + e);
  // The added group keeps the whole call a single node in the argument list.
  args.insert(args.begin() + b, groupNode(std::move(call)));
}

// ROUND(x, n[, cut]) as tsql_round(x, n, cut, kind, precision, scale): SQL Server rounds in
// x's own type, so the translation says what that type is.
void StatementTranslator::rewriteRound(Nodes& args, const std::vector<Range>& parts) {
  if (parts.size() != 2 && parts.size() != 3)
    fail(QStringLiteral("ROUND necesita dos o tres argumentos."));
  const auto [b, e] = parts[0];
  // A sign is a node of its own, so for -2.5 the number is found at b + 1.
  const size_t first = e == b + 2 && (args[b].isOp("-") || args[b].isOp("+")) ? b + 1 : b;
  // The kinds passed on are 'c' for a CAST, 'l' for a plain number, 'f' for a float, 'i' for an
  // integer or bit column, 'd' for a numeric or money column and '?' when the type is not known or
  // is BIGINT.
  QString kind = QStringLiteral("?");
  int precision = 0, scale = 0;
  const Node* castType = convertTypeNode(args, b, e);
  if (castType) {
    kind = QStringLiteral("c");  // the runtime reads the CAST's type, lengths and all
  } else if (e == first + 1 && args[first].type == Node::Type::Tok &&
             args[first].tok.kind == TokenKind::Number) {
    // On SQL Server a number with an exponent, such as 1e3, is a float, while 12.5 is an exact
    // decimal.
    const bool exponent = args[first].tok.text.contains(u'e', Qt::CaseInsensitive);
    kind = exponent ? QStringLiteral("f") : QStringLiteral("l");
  } else if (const QString decl = declaredTypeOf(args, b, e); !decl.isEmpty()) {
    const DeclaredType t = parseDeclaredType(decl);
    if (t.kind == ColumnKind::Integer || t.kind == ColumnKind::Bit)
      kind = t.name == QLatin1String("BIGINT") ? QStringLiteral("?") : QStringLiteral("i");
    if (t.kind == ColumnKind::Float) kind = QStringLiteral("f");
    if (t.kind == ColumnKind::Numeric) {
      kind = QStringLiteral("d");
      // MONEY holds 19 digits; a NUMERIC without a declared precision has 18.
      precision = t.name.endsWith(QLatin1String("MONEY")) ? 19 : t.precision > 0 ? t.precision : 18;
      scale = t.scale;
    }
  }
  // The third argument defaults to 0, which rounds; it has to be present so that the type
  // arguments after it keep their positions.
  if (parts.size() == 2) {
    args.push_back(opNode(","));
    args.push_back(rawNode(QStringLiteral("0"), ColumnKind::Integer));
  }
  args.push_back(opNode(","));
  // The CAST's type string takes the place of the precision, with a 0 for the scale, so the call
  // still has six arguments.
  if (castType) {
    Node type = *castType;
    args.push_back(rawNode(QStringLiteral("'c'")));
    args.push_back(opNode(","));
    args.push_back(std::move(type));
    args.push_back(opNode(","));
    args.push_back(rawNode(QStringLiteral("0")));
    return;
  }
  // For a NUMERIC(10,4) column, ROUND(price, 2) ends as tsql_round(price, 2, 0, 'd', 10, 4).
  args.push_back(rawNode(QStringLiteral("'%1', %2, %3").arg(kind).arg(precision).arg(scale)));
}

// CHARINDEX(a, b COLLATE x): SQL Server searches under that collation.
bool StatementTranslator::rewriteCollatedCharindex(Nodes& args) {
  QString collation;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k].type != Node::Type::Raw || !args[k].collation) continue;
    // sizeof counts the closing NUL, so 9 - 1 skips the 8 characters of "COLLATE " and leaves the
    // name.
    const QString name = args[k].raw.mid(int(sizeof("COLLATE ")) - 1);
    // TSQL does not call for the collated variant. When several other collations are written, the
    // last one is kept.
    if (name != QLatin1String("TSQL")) collation = name;
  }
  if (collation.isEmpty()) return false;
  // The collation travels as a text argument instead, so its nodes go. The split comes after this
  // because the erase shifts the positions.
  args.erase(std::remove_if(args.begin(), args.end(),
                            [](const Node& n) { return n.type == Node::Type::Raw && n.collation; }),
             args.end());
  const auto parts = splitCommas(args, 0, args.size());
  if (parts.size() != 2 && parts.size() != 3)
    fail(QStringLiteral("CHARINDEX necesita dos o tres argumentos."));
  // The start position is filled in so that the collation is the fourth argument in both forms.
  if (parts.size() == 2) {
    args.push_back(opNode(","));
    args.push_back(rawNode(QStringLiteral("1"), ColumnKind::Integer));
  }
  args.push_back(opNode(","));
  args.push_back(stringNode(collation));
  return true;
}

namespace {

// The call's name replaced, keeping where it stood in the statement.
void renameCall(Node& fn, const QString& to) {
  // Taken before the assignment, which replaces the whole node and its position with it.
  const Token t = fn.tok;
  fn = wordNode(to);
  fn.tok.pos = t.pos;
}

}  // namespace

// SUM(x) of a NUMERIC(p,s) column: SQL Server adds exactly; the doubles SQLite adds are rounded
// back to s.
void StatementTranslator::rewriteSum(Nodes& v, size_t i, const std::vector<Range>& parts) {
  const Nodes& args = v[i + 1].kids;
  // Just a plain column, alone or qualified, is looked up; a sum over an expression stays as
  // written.
  const auto [b, e] = parts[0];
  const ColumnInfo* c = nullptr;
  if (e == b + 1 && args[b].isNameLike())
    c = findColumn({}, args[b].tok.text);
  else if (e == b + 3 && args[b].isNameLike() && args[b + 1].isOp(".") && args[b + 2].isNameLike())
    c = findColumn(args[b].tok.text, args[b + 2].tok.text);
  const int scale = c && c->kind == ColumnKind::Numeric ? parseDeclaredType(c->declType).scale : -1;
  // -1 stands for anything but a NUMERIC column. A scale of 0 leaves the call unchanged too.
  if (scale <= 0) return;
  // SUM(qty) over a NUMERIC(10,2) column becomes round(SUM(qty), 2), so 0.1 + 0.2 gives 0.3 and
  // not 0.30000000000000004. The text is emitted first, while both nodes still exist.
  Node sum = rawNode(QStringLiteral("round(%1, %2)").arg(emitted(v, i, i + 2)).arg(scale),
                     ColumnKind::Numeric);
  // This destroys the group that args refers to, so neither this method nor its caller may touch
  // the arguments afterwards.
  v.erase(v.begin() + i + 1);
  v[i] = std::move(sum);
}

// CONVERT(type, value[, style]) and CAST(value AS type) as tsql_convert('type', value[, style]);
// a date turned into text takes SQL Server's default style ("Dec 25 2024 10:30AM").
void StatementTranslator::rewriteConvert(Node& fn, Nodes& args, const std::vector<Range>& parts) {
  if (parts.size() < 2 || parts.size() > 3)
    fail(QStringLiteral("CONVERT necesita el tipo, el valor y opcionalmente el estilo."));
  const QString type = typeName(args, parts[0].first, parts[0].second);
  // The default style is added when the call names none; a written style is carried over as it is.
  const bool dateToText = parts.size() == 2 && isTextKind(kindOfDeclaredType(type)) &&
                          typeOf(args, parts[1].first, parts[1].second) == ColumnKind::DateTime;
  Nodes kids;
  kids.push_back(stringNode(type));
  // The copy starts at the comma after the type, so the value and the style keep their separators.
  // CONVERT(varchar(20), d) on a date becomes tsql_convert('varchar(20)', d, 0).
  kids.insert(kids.end(), args.begin() + parts[0].second, args.end());
  if (dateToText) {
    kids.push_back(opNode(","));
    kids.push_back(rawNode(QStringLiteral("0")));
  }
  args = std::move(kids);
  renameCall(fn, QStringLiteral("tsql_convert"));
}

void StatementTranslator::rewriteCast(Node& fn, Nodes& args) {
  size_t as = args.size();
  // The type comes last, so AS is looked for from the end; one in a nested CAST lies inside its
  // own group.
  for (size_t k = args.size(); k-- > 0;)
    if (args[k].isWord("AS")) {
      as = k;
      break;
    }
  // Refuses a CAST with no AS, with no value before it or with no type after it.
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
  renameCall(fn, QStringLiteral("tsql_convert"));
}

// DATEADD, DATEDIFF, DATEPART: the date part as a text and date literals in the stored form.
void StatementTranslator::rewriteDatePart(Node& fn, Nodes& args, const std::vector<Range>& parts) {
  const QString& f = fn.up;
  // DATEPART and DATENAME take the part and a date; DATEADD and DATEDIFF take two arguments after
  // the part.
  const size_t need = f == QLatin1String("DATEPART") || f == QLatin1String("DATENAME") ? 2 : 3;
  if (parts.size() != need || parts[0].second != parts[0].first + 1 ||
      !args[parts[0].first].isNameLike())
    fail(QStringLiteral("%1 necesita la parte de la fecha y %2 argumentos más.")
             .arg(fn.tok.text)
             .arg(need - 1));
  if (f == QLatin1String("DATENAME"))
    fail(QStringLiteral("DATENAME no se traduce en el motor integrado."));
  // The second argument of DATEADD is the amount to add, so just the third can be a date literal;
  // DATEDIFF has dates in both places.
  if (f == QLatin1String("DATEADD")) convertDateArg(args, parts, 2, fn.tok.text);
  if (f == QLatin1String("DATEDIFF")) {
    convertDateArg(args, parts, 1, fn.tok.text);
    convertDateArg(args, parts, 2, fn.tok.text);
  }
  if (f == QLatin1String("DATEPART")) convertDateArg(args, parts, 1, fn.tok.text);
  // Left as a bare word, the part would be read by SQLite as a column name. DATEADD(Day, 1, d)
  // becomes tsql_dateadd('day', 1, d).
  args[parts[0].first] = stringNode(args[parts[0].first].tok.text.toLower());
  // f refers to fn.up, which the rename replaces, so it must not be read after this.
  renameCall(fn, QStringLiteral("tsql_") + f.toLower());
}

// YEAR(d), MONTH(d), DAY(d) as tsql_datepart('year', d) and so on.
void StatementTranslator::rewriteDateField(Node& fn, Nodes& args, const std::vector<Range>& parts) {
  if (parts.size() != 1) fail(QStringLiteral("%1 necesita un argumento.").arg(fn.tok.text));
  // Done before the part name is put in front, while parts still matches args.
  convertDateArg(args, parts, 0, fn.tok.text);
  Nodes kids;
  kids.push_back(stringNode(fn.up.toLower()));
  kids.push_back(opNode(","));
  kids.insert(kids.end(), args.begin(), args.end());
  args = std::move(kids);
  renameCall(fn, QStringLiteral("tsql_datepart"));
}

void StatementTranslator::rewriteFunction(Nodes& v, size_t i) {
  Node& fn = v[i];
  Nodes& args = v[i + 1].kids;
  const auto parts = splitCommas(args, 0, args.size());
  const QString& f = fn.up;
  // Calls that need a new name; apart from the special cases below, their arguments stay as they
  // are.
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
                                                  {"SUBSTRING", "tsql_substring"},
                                                  {"ISNULL", "ifnull"},
                                                  {"SYSDATETIME", "tsql_getdate"}};
  if (f == QLatin1String("ISNULL") && parts.size() != 2)
    fail(QStringLiteral("ISNULL necesita dos argumentos."));
  if (f == QLatin1String("SUBSTRING") && parts.size() != 3)
    fail(QStringLiteral("SUBSTRING necesita tres argumentos."));
  // No return here: once its second argument is cut, ISNULL goes on to the table and becomes
  // ifnull.
  if (f == QLatin1String("ISNULL")) cutToFirstType(args, parts);
  if (f == QLatin1String("ROUND")) {
    rewriteRound(args, parts);
    return renameCall(fn, QStringLiteral("tsql_round"));
  }
  // Without a collation other than TSQL the arguments are untouched and the table gives the plain
  // tsql_charindex.
  if (f == QLatin1String("CHARINDEX") && rewriteCollatedCharindex(args))
    return renameCall(fn, QStringLiteral("tsql_charindex_c"));
  if (f == QLatin1String("SUM") && parts.size() == 1) return rewriteSum(v, i, parts);
  // With one argument these are aggregates, and SQLite compares text by the argument's collation.
  // A plain column brings its own; a computed text has none, so it is added.
  if ((f == QLatin1String("MAX") || f == QLatin1String("MIN")) && parts.size() == 1) {
    const auto [b, e] = parts[0];
    const bool simple = e == b + 1 || (e == b + 3 && args[b].isNameLike() && args[b + 1].isOp("."));
    if (!simple && isTextKind(typeOf(args, b, e))) addCollate(args, b, e);
    return;
  }
  if (f == QLatin1String("CONVERT")) return rewriteConvert(fn, args, parts);
  if (f == QLatin1String("CAST")) return rewriteCast(fn, args);
  if (f == QLatin1String("DATEADD") || f == QLatin1String("DATEDIFF") ||
      f == QLatin1String("DATEPART") || f == QLatin1String("DATENAME"))
    return rewriteDatePart(fn, args, parts);
  if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY"))
    return rewriteDateField(fn, args, parts);
  // Just its date literal is converted; with no entry in the table, the call keeps its name.
  if (f == QLatin1String("FN_SOLO_FECHA")) convertDateArg(args, parts, 0, fn.tok.text);
  const auto it = renames.constFind(f);
  // A function that is not in the table passes through under its own name.
  if (it != renames.cend()) renameCall(fn, it.value());
}

}  // namespace tsql::detail
