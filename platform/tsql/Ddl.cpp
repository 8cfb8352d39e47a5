/*
 * Rewrites the node list of CREATE TABLE and ALTER TABLE ADD into column definitions SQLite
 * accepts. translateDdl finds the definitions, one comma-separated piece at a time for CREATE and
 * a single one for ADD, and passes each range to rewriteColumnDef. That method appends to a
 * separate output list, which then replaces the input. ALTER COLUMN and ADD CONSTRAINT are refused
 * through fail.
 */
#include "platform/tsql/StatementTranslator.h"

namespace tsql::detail {

// CREATE TABLE / ALTER TABLE ADD: text columns compare as on SQL Server, IDENTITY counts.
void StatementTranslator::rewriteColumnDef(Nodes& v, size_t b, size_t e, Nodes& out) {
  // A table-level constraint, or a name with nothing after it, has no column type to rewrite and
  // is copied as it stands.
  if (e <= b + 1 || !v[b].isNameLike() || v[b].isWord("CONSTRAINT") || v[b].isWord("PRIMARY") ||
      v[b].isWord("UNIQUE") || v[b].isWord("FOREIGN") || v[b].isWord("CHECK")) {
    out.insert(out.end(), v.begin() + b, v.begin() + e);
    return;
  }
  size_t i = b + 1;
  const Node& type = v[i];
  size_t typeEnd = i + 1;
  // The type's arguments are one group node, so typeEnd is i + 2 for NVARCHAR(50) and i + 1 for
  // INT.
  if (typeEnd < e && v[typeEnd].type == Node::Type::Group) ++typeEnd;
  bool hasCollate = false, identity = false;
  for (size_t k = typeEnd; k < e; ++k) {
    if (v[k].type == Node::Type::Raw && v[k].collation) hasCollate = true;
    if (v[k].isWord("IDENTITY")) identity = true;
  }
  out.push_back(v[b]);
  // SQLite accepts AUTOINCREMENT only on INTEGER PRIMARY KEY, so the declared type is dropped. The
  // loop then skips IDENTITY(1,1), PRIMARY KEY and CLUSTERED, because a second key clause on the
  // column would be an error.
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
  // SQLite takes only numbers between a type's parentheses, so VARCHAR(MAX) is written as plain
  // VARCHAR.
  const bool maxLength =
      typeEnd == i + 2 && !v[i + 1].kids.empty() && v[i + 1].kids[0].isWord("MAX");
  out.insert(out.end(), v.begin() + i, v.begin() + (maxLength ? i + 1 : typeEnd));
  const QString t = type.type == Node::Type::Tok ? type.up : QString();
  // The CHAR ending covers CHAR, NCHAR, VARCHAR and NVARCHAR. A column that names its own
  // collation keeps it.
  if (!hasCollate && (t.endsWith(QLatin1String("CHAR")) || t == QLatin1String("TEXT") ||
                      t == QLatin1String("NTEXT")))
    out.push_back(rawNode(QStringLiteral("COLLATE TSQL")));
  out.insert(out.end(), v.begin() + typeEnd, v.begin() + e);
}

void StatementTranslator::translateDdl(Nodes& v) {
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
    // Only commas between columns are seen here; the one in NUMERIC(18,4) lies inside the type's
    // group.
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

}  // namespace tsql::detail
