#include "platform/tsql/StatementTranslator.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Template.h"

namespace tsql::detail {

QString StatementTranslator::dateLiteralOrFail(const QString& text, const QString& where) {
  const QString d = storedDateFromLiteral(text);
  if (d.isEmpty()) fail(notADate(text, where));
  return d;
}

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

void StatementTranslator::rewriteFunction(Nodes& v, size_t i) {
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
    const bool simple = e == b + 1 || (e == b + 3 && args[b].isNameLike() && args[b + 1].isOp("."));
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

}  // namespace tsql::detail
