#include "data/AdaptaSQLOracle.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/tsql/Tokenizer.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Strings.h"

#include <vector>

namespace {

// The TOP keyword followed by a blank, as a word of its own outside literals, names and
// comments; nullptr when none. A lexical fault leaves what follows it unread.
const tsql::Token* BuscaTop(const QString& sql, const std::vector<tsql::Token>& tokens) {
  for (const tsql::Token& t : tokens)
    if (t.isWord("TOP") && t.end < sql.size() && sql.at(t.end) == QLatin1Char(' ')) return &t;
  return nullptr;
}

}  // namespace

QString AdaptaSQLOracle(const QString& sql, const QString& conexion) {
  if (!conexion.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) return sql;
  if (gUtiles().CuentaPalabras(sql) < 2)
    return vb::Trim(sql).compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("LENGTH")
               : sql;
  std::vector<tsql::Token> tokens;
  tsql::tokenize(sql, tokens);
  const tsql::Token* top = BuscaTop(sql, tokens);
  if (!top) return sql;
  const qsizetype asterisco = sql.indexOf(QLatin1Char('*'), top->end);
  if (asterisco < 0)
    vb::Raise(5, QStringLiteral("TOP sin «*» después"), QStringLiteral("AdaptaSQLOracle"));
  // The limit as written, blanks and all.
  const QString n = sql.mid(top->end, asterisco - top->end);
  return sql.left(top->pos) + QStringLiteral(" * ") + sql.mid(asterisco + 1) +
         QStringLiteral(" WHERE ROWNUM <= ") + n;
}

QString AdaptaSQLOracle(const QString& sql) { return AdaptaSQLOracle(sql, gDB().gConnString); }
