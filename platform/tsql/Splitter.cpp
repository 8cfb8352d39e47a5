/*
 * Cuts a T-SQL batch into statements and, when asked, translates them. Tokens are read first and
 * each GO alone on its line becomes a semicolon; Splitter then walks them by recursive descent,
 * moving one shared index past each statement and nesting the bodies of IF and BEGIN.
 * translateBatch holds the tokens of the whole batch and gives back translated statements or one
 * error. cutBatch runs the same walk without translating, over a window of tokens that grows when
 * a statement reaches its edge, and gives only the position and text of each outermost statement.
 */
#include "platform/tsql/Translator.h"

#include "platform/tsql/Splitter.h"
#include "platform/tsql/StatementTranslator.h"
#include "platform/tsql/Template.h"

namespace tsql {

namespace {

using namespace detail;

// T-SQL needs no semicolon between statements, so these words mark where the next one may begin.
// simpleEnd() and the IF condition decide where such a word belongs to the current statement
// instead.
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
  bool translating = true;  // false: only cut the batch into its statements
  // The furthest token looked for: past the last one, the statement may read differently
  // with the tokens that follow (a cut by windows then reads it again with more).
  size_t reach = 0;

  // Every look ahead must pass through here: a failed look sets reach to at least t.size(), which
  // is how cut() learns that the statement touched the end of its window.
  bool has(size_t j) {
    reach = std::max(reach, j);
    return j < t.size();
  }

  QString sourceOf(size_t b, size_t e) const {
    if (b >= e) return {};
    if (!tmpl) return text.mid(t[b].pos, t[e - 1].end - t[b].pos);
    QString s;
    for (size_t k = b; k < e; ++k) {
      if (k > b) s += QStringView(text).mid(t[k - 1].end, t[k].pos - t[k - 1].end);
      // With a template, a literal that has a slot is written as a marker, while the blanks and
      // comments between tokens are copied as they stand.
      if (t[k].slot >= 0) {
        appendMarker(s, t[k].slot, kAsSource);
      } else {
        s += QStringView(text).mid(t[k].pos, t[k].end - t[k].pos);
      }
    }
    return s;
  }

  // A statement's text, which a cut only needs for its errors.
  QString kept(size_t b, size_t e) const { return translating ? sourceOf(b, e) : QString(); }

  bool at(const char* w) { return has(i) && t[i].isWord(w); }

  void skipSemicolons() {
    while (has(i) && t[i].isOp(";")) ++i;
  }

  // Optional transaction name after BEGIN/COMMIT/ROLLBACK TRAN.
  void skipTransactionName() {
    // In "COMMIT SELECT 1" the SELECT starts the next statement, and in "BEGIN COMMIT END" the END
    // closes the block: neither may be taken as a name.
    if (has(i) && (t[i].kind == TokenKind::Variable ||
                   (t[i].kind == TokenKind::Word && !startsStatement(t[i]) &&
                    !t[i].isWord("ELSE") && !t[i].isWord("END"))))
      ++i;
  }

  // Gives the index just past the statement that starts at b. The scan begins at b + 1, so the
  // statement's own first word cannot end it.
  size_t simpleEnd(size_t b) {
    const Token& first = t[b];
    int depth = 0, cases = 0;
    bool sawSelectOrValues = false, sawSet = false;
    size_t j = b + 1;
    for (; has(j); ++j) {
      const Token& k = t[j];
      if (k.isOp("(")) {
        ++depth;
        continue;
      }
      if (k.isOp(")")) {
        if (--depth < 0) fail(QStringLiteral("Paréntesis de cierre sin abrir."));
        continue;
      }
      // Inside parentheses nothing ends a statement, so the SELECT of a subquery is passed over.
      if (depth > 0) continue;
      if (k.isOp(";")) break;
      if (k.isWord("CASE")) {
        ++cases;
        continue;
      }
      // An END closes the innermost open CASE; with none open it belongs to an enclosing BEGIN,
      // and the statement stops before it.
      if (k.isWord("END")) {
        if (cases == 0) break;
        --cases;
        continue;
      }
      if (k.isWord("ELSE") && cases == 0) break;
      if (k.isWord("VALUES")) sawSelectOrValues = true;
      if (!startsStatement(k)) continue;
      const Token& prev = t[j - 1];
      // An INSERT takes one SELECT as its source: "INSERT INTO a SELECT 1 SELECT 2" is cut before
      // the second SELECT, because the first has set sawSelectOrValues. After VALUES, too, a
      // SELECT starts a new statement.
      if (k.isWord("SELECT")) {
        if (prev.isWord("UNION") || prev.isWord("ALL") || prev.isWord("EXCEPT") ||
            prev.isWord("INTERSECT") || prev.isWord("AS") ||
            (first.isWord("INSERT") && !sawSelectOrValues)) {
          sawSelectOrValues = true;
          continue;
        }
      } else if (k.isWord("SET")) {
        // Only the first SET belongs to the UPDATE; a second one outside parentheses starts a SET
        // statement.
        if (first.isWord("UPDATE") && !sawSet) {
          sawSet = true;
          continue;
        }
      } else if (k.isWord("INSERT") || k.isWord("UPDATE") || k.isWord("DELETE")) {
        // These words name an event or an action here, as in ON DELETE or FOR INSERT, UPDATE, and
        // do not start a statement.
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
    if (!translating) return st;
    st.tokens.assign(t.begin() + b, t.begin() + e);
    st.source = sourceOf(b, e);
    return st;
  }

  void translateSimple(Statement& st) {
    if (!translating) return;
    StatementTranslator tr(schema, tmpl);
    try {
      tr.translate(st);
    } catch (const Failed& f) {
      // From here the error carries the text of this statement. The handler in statement() catches
      // Failed, not TranslationError, so the enclosing blocks do not replace that text with their
      // own.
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
      // Only the word after SET is compared, so an ignored option passes with whatever value
      // follows it. DATEFORMAT is the exception: it must be exactly DMY, with nothing after it.
      for (const char* w : ignored) harmless = harmless || opt.isWord(w);
      harmless = harmless || (opt.isWord("DATEFORMAT") && e == b + 3 && t[b + 2].isWord("DMY"));
    }
    if (!harmless)
      throw TranslationError{
          QStringLiteral("La instrucción SET no se traduce en el motor integrado."),
          sourceOf(b, e)};
    Statement st;
    st.kind = Statement::Kind::Nothing;
    st.source = kept(b, e);
    out.push_back(std::move(st));
  }

  int nesting = 0;  // IF and BEGIN ... END inside one another

  // Reads one statement at i, appends it to out and leaves i just past it. When only semicolons
  // are left it appends nothing, which the IF and ELSE branches below use to detect a missing
  // body.
  void statement(std::vector<Statement>& out) {
    skipSemicolons();
    if (!has(i)) return;
    const size_t b = i;
    const Token& k = t[i];
    // The destructor lowers the count on every return and throw. The limit of 100 bounds the
    // recursion, since each nested body is another call of statement().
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
          st.source = kept(b, i);
          out.push_back(std::move(st));
          return;
        }
        if (at("TRY") || at("DISTRIBUTED"))
          fail(QStringLiteral("BEGIN %1 no se traduce en el motor integrado.").arg(t[i].text));
        Statement block;
        block.kind = Statement::Kind::Block;
        while (true) {
          skipSemicolons();
          if (!has(i)) fail(QStringLiteral("BEGIN sin END."));
          if (at("END")) {
            ++i;
            break;
          }
          statement(block.body);
        }
        block.source = kept(b, i);
        out.push_back(std::move(block));
        return;
      }
      if (k.isWord("COMMIT") || k.isWord("ROLLBACK")) {
        ++i;
        if (at("TRAN") || at("TRANSACTION") || at("WORK")) ++i;
        skipTransactionName();
        Statement st;
        st.kind = k.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback;
        st.source = kept(b, i);
        out.push_back(std::move(st));
        return;
      }
      if (k.isWord("IF")) {
        ++i;
        int depth = 0;
        size_t c = i;
        // The condition has no closing word: it ends at the first statement word outside
        // parentheses. In "IF EXISTS (SELECT ...) INSERT ..." the SELECT is at depth 1 and the
        // INSERT ends the condition.
        for (; has(c); ++c) {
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
        // "IF @n > 0" becomes "SELECT CASE WHEN @n > 0 THEN 1 ELSE 0 END", and the runner takes
        // the body when the value is 1. The added tokens borrow the position of the condition's
        // first token, so they must be built before i moves to c.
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
        // A semicolon may stand between the body and its ELSE. The look for ELSE also reads the
        // token after the body, so a windowed cut does not settle an IF before it knows whether an
        // ELSE follows.
        skipSemicolons();
        if (at("ELSE")) {
          ++i;
          // An inner IF looks for its ELSE before returning here, so an ELSE goes to the nearest
          // IF.
          statement(st.elseBody);
          if (st.elseBody.empty()) fail(QStringLiteral("ELSE sin instrucción."));
        }
        st.source = kept(b, i);
        {
          // The condition is translated last, once the source of the whole IF is known, so that
          // its errors show that text. Working on a copy leaves st.tokens as built; only the SQL
          // is taken over.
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
      // Moved before the refusals below, so that their errors quote the whole statement and not
      // just its first word.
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
      // When i has not moved yet, as when simpleEnd() fails, the text still includes the
      // statement's first token.
      throw TranslationError{f.message, sourceOf(b, std::max(i, std::min(b + 1, t.size())))};
    }
  }
};

// True when only blanks stand between [pos, end) and the line breaks (or the text's ends).
bool aloneOnItsLine(QStringView text, qsizetype pos, qsizetype end) {
  // Walks from the token in one direction until a line break or the end of the text (true) or a
  // character that is not a blank (false). A comment on the same line therefore counts as
  // something else on it.
  auto lineEdge = [&](qsizetype i, int step) {
    for (; i >= 0 && i < text.size(); i += step) {
      const QChar c = text.at(i);
      if (c == u'\n' || c == u'\r') return true;
      if (c != u' ' && c != u'\t') return false;
    }
    return true;
  };
  return lineEdge(pos - 1, -1) && lineEdge(end, 1);
}

// Each GO alone on its line, from the token from on, made a ";" (in SQL Server's tools it
// ends a batch: here it ends a statement).
void markSeparators(const QString& batch, std::vector<Token>& tokens, size_t from) {
  // The width of two characters keeps out a delimited [GO], which takes four. Positions stay as
  // they were, so text copied from the batch still shows GO.
  for (size_t k = from; k < tokens.size(); ++k)
    if (tokens[k].end - tokens[k].pos == 2 && tokens[k].isWord("GO") &&
        aloneOnItsLine(batch, tokens[k].pos, tokens[k].end)) {
      tokens[k].kind = TokenKind::Op;
      tokens[k].text = QStringLiteral(";");
    }
}

// The batch's tokens, its separators marked.
std::optional<TranslationError> readBatch(const QString& batch, std::vector<Token>& tokens) {
  if (auto err = tokenize(batch, tokens)) return TranslationError{err->message, batch.trimmed()};
  markSeparators(batch, tokens, 0);
  return std::nullopt;
}

}  // namespace

Translation translateBatch(const QString& batch, const SchemaLookup& schema, BatchTemplate* tmpl) {
  Translation result;
  std::vector<Token> tokens;
  if (auto err = readBatch(batch, tokens)) {
    result.error = err;
    return result;
  }
  if (tmpl) {
    *tmpl = BatchTemplate{};
    // One entry for each token of the batch, ready before the splitter hands the template to the
    // translator.
    tmpl->dateWhere.resize(tokens.size());
  }
  Splitter sp{batch, tokens, schema, tmpl};
  try {
    while (sp.i < tokens.size()) sp.statement(result.statements);
  } catch (const TranslationError& e) {
    // All or nothing: statements translated before the failing one are dropped, so a result with
    // an error has no statements.
    result.error = e;
    result.statements.clear();
  }
  return result;
}

namespace {

// cutBatch; with scans, also each statement's literal scan, from the tokens already read.
std::optional<TranslationError> cut(const QString& batch, std::vector<StatementText>& out,
                                    std::vector<LiteralScan>* scans, size_t window) {
  out.clear();
  // The tokens of the statements being cut, never all of the batch's: a long batch (a whole
  // voucher) is cut at the cost of its statements, in memory that does not grow with it.
  std::vector<Token> tokens;
  TokenReader reader(batch);
  // The whole batch is read before it is cut: its lexical error is the one to tell.
  auto lexical = [&](std::optional<TokenizeError> err) -> std::optional<TranslationError> {
    if (!err) return std::nullopt;
    out.clear();
    return TranslationError{err->message, batch.trimmed()};
  };
  auto readMore = [&](size_t count) {
    const size_t from = tokens.size();
    // Asks for at least one token, so that a retry makes progress. Only the new tokens need their
    // separators marked.
    auto err = reader.read(tokens, std::max<size_t>(count, 1));
    markSeparators(batch, tokens, from);
    return lexical(err);
  };
  // A text the literal scan refuses (it holds \x01..\x03) has no scans: it is told as an
  // error of its own, which the caller translates plainly.
  auto noScan = [&]() -> std::optional<TranslationError> {
    out.clear();
    return TranslationError{QStringLiteral("Texto sin plantilla."), QString()};
  };
  window = std::max<size_t>(window, 1);
  if (auto err = readMore(window)) return err;
  // Never called: with translating off, translateSimple() returns before it makes a translator.
  const SchemaLookup noSchema;
  Splitter sp{batch, tokens, noSchema, nullptr};
  sp.translating = false;
  std::vector<Statement> unused;
  while (true) {
    const size_t from = sp.i;
    // Restarted for each statement, so that it tells only how far this one looked.
    sp.reach = from;
    sp.skipSemicolons();
    const size_t b = sp.i;
    const bool ended = !sp.has(b);
    std::optional<TranslationError> failed;
    if (!ended) {
      try {
        unused.clear();
        sp.statement(unused);
      } catch (const TranslationError& e) {
        // Held, not returned: a parenthesis left open or a BEGIN without END may only mean that
        // the window stops short of the rest.
        failed = e;
      }
    }
    if (sp.reach >= tokens.size() && !reader.done()) {
      // The statement may go on past the tokens read: read on (twice as many when it
      // already fills them) and cut it again.
      tokens.erase(tokens.begin(), tokens.begin() + ptrdiff_t(from));
      const size_t left = tokens.size();
      if (auto err = readMore(left < window ? window - left : left)) return err;
      sp.i = 0;
      continue;
    }
    if (ended) break;
    if (failed) {
      // The error is now certain, but a lexical error further on in the batch takes precedence, so
      // the rest is read first.
      if (auto err = lexical(reader.rest())) return err;
      out.clear();
      return failed;
    }
    const Token &first = tokens[b], &last = tokens[sp.i - 1];
    // A GO the batch reads as a word could stand alone on its line in the statement's own
    // text, and read there as a separator: such a batch stays whole.
    const QStringView own = QStringView(batch).mid(first.pos, last.end - first.pos);
    // In "SELECT a", then "GO;" on the next line, the semicolon makes GO a plain word of the
    // batch; the statement's own text ends at GO, where it would read as a separator. Checking the
    // first and last tokens is enough, since a token between them has the same neighbours in both
    // texts.
    auto separatorAlone = [&](const Token& k) {
      return k.isWord("GO") && aloneOnItsLine(own, k.pos - first.pos, k.end - first.pos);
    };
    if (separatorAlone(first) || separatorAlone(last)) {
      if (auto err = lexical(reader.rest())) return err;
      // Replaces the statements cut so far with a single entry that covers the whole batch.
      out.assign(1, StatementText{0, int(batch.size()), batch});
      if (scans && !scanLiterals(batch, scans->front())) return noScan();
      return std::nullopt;
    }
    if (scans) {
      // Grows but never shrinks, so scans may end up longer than out; only the first out.size()
      // entries belong to this batch.
      if (scans->size() <= out.size()) scans->resize(out.size() + 1);
      if (!scanTokens(batch, &tokens[b], &tokens[sp.i - 1] + 1, (*scans)[out.size()]))
        return noScan();
    }
    out.push_back({first.pos, last.end, own});
  }
  return std::nullopt;
}

}  // namespace

std::optional<TranslationError> cutBatch(const QString& batch, std::vector<StatementText>& out,
                                         size_t window) {
  return cut(batch, out, nullptr, window);
}

std::optional<TranslationError> cutBatch(const QString& batch, std::vector<StatementText>& out,
                                         std::vector<LiteralScan>& scans, size_t window) {
  // The whole-batch case in cut() writes to scans.front(), so there must be an entry before it
  // starts.
  if (scans.empty()) scans.emplace_back();
  return cut(batch, out, &scans, window);
}

}  // namespace tsql
