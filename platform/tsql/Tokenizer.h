#pragma once
// Splits T-SQL text into tokens: words, [bracketed] and "quoted" names, 'literals' (N'...'
// too), numbers, @variables and operators. Comments and blanks (CR, LF, tabs) separate tokens.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tsql {

enum class TokenKind { Word, Name, String, Number, Variable, Op };

struct Token {
  TokenKind kind = TokenKind::Word;
  QString text;  // word as written, name or literal without its quotes (unescaped), operator
  int pos = 0;   // offset in the source text
  int end = 0;   // offset just after the token
  bool national = false;  // N'...'
  int slot = -1;          // literal number in the batch (strings, and numbers but TOP's), else -1

  bool isWord(const char* upper) const;  // case-insensitive keyword test
  // Looked at for nearly every token a batch is cut by: compared in place, one or two ASCII
  // characters.
  bool isOp(const char* op) const {
    if (kind != TokenKind::Op) return false;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k)
      if (op[k] == 0 || text.at(k).unicode() != static_cast<unsigned char>(op[k])) return false;
    return op[n] == 0;
  }
};

struct TokenizeError {
  int pos = 0;
  QString message;
};

// Returns the tokens, or the first lexical error (unclosed literal, name or comment).
std::optional<TokenizeError> tokenize(const QString& text, std::vector<Token>& out);

// The tokens tokenize() gives, read a few at a time, so that a long text is never held as
// tokens all at once. Their texts point into the text (which must outlive them, unchanged)
// wherever they are its characters as written.
class TokenReader {
 public:
  explicit TokenReader(const QString& text);
  ~TokenReader();
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  // Appends the next count tokens, or as many as are left; the text's lexical error, if
  // reading reaches it (the reader then ends).
  std::optional<TokenizeError> read(std::vector<Token>& out, size_t count);
  // The first lexical error in what is left to read; the reader ends.
  std::optional<TokenizeError> rest();
  bool done() const { return next_ >= text_.size(); }

 private:
  struct Counter;
  const QString& text_;
  qsizetype next_ = 0;
  std::unique_ptr<Counter> counter_;
};

// Whether text holds a character from lo to hi, or from lo2 to hi2. Looked at in blocks
// without stopping inside one, so that the compiler reads many characters at a time: every
// batch passes here.
inline bool holdsAnyOf(QStringView text, char16_t lo, char16_t hi, char16_t lo2, char16_t hi2) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  const unsigned width = unsigned(hi - lo), width2 = unsigned(hi2 - lo2);
  auto in = [&](char16_t c) {
    return (unsigned(char16_t(c - lo)) <= width) | (unsigned(char16_t(c - lo2)) <= width2);
  };
  constexpr qsizetype kBlock = 64;
  qsizetype from = 0;
  for (; from + kBlock <= n; from += kBlock) {
    unsigned any = 0;
    for (qsizetype i = 0; i < kBlock; ++i) any |= in(p[from + i]);
    if (any) return true;
  }
  for (; from < n; ++from)
    if (in(p[from])) return true;
  return false;
}
inline bool holdsAnyOf(QStringView text, char16_t lo, char16_t hi) {
  return holdsAnyOf(text, lo, hi, lo, hi);
}

// A batch with its literals taken out: batches that differ only in their literal values
// have the same key, so their translation can be reused.
struct LiteralSlot {
  int pos = 0, end = 0;  // the literal as written (with quotes and N)
  bool string = false;
  bool national = false;
};
struct LiteralScan {
  QString key;
  std::vector<LiteralSlot> literals;  // numbered as Token::slot
};
// False on a lexical error (the tokenizer reports it) or a text that holds \x01..\x03.
// With longestKey, a key that would be longer is not finished: the scan stops there, leaves a
// key of longestKey + 1 characters that stands for no text, and sees no lexical error past it.
bool scanLiterals(QStringView text, LiteralScan& out, qsizetype longestKey = -1);
// scanLiterals of a text already known to hold none of \x01..\x03.
bool scanLiteralsOfPlainText(QStringView text, LiteralScan& out, qsizetype longestKey = -1);
// The scan scanLiterals gives for the text from the token begin to the end of the token before
// end (tokens of text, as tokenize or TokenReader read them), made from the tokens instead of
// reading that text again; the literals are at their places in text. False when that text
// holds \x01..\x03.
bool scanTokens(QStringView text, const Token* begin, const Token* end, LiteralScan& out);

// Writes a literal back as SQL text: doubles the apostrophes.
QString quoteLiteral(const QString& value);
// Writes a name back as an SQLite identifier.
QString quoteName(const QString& name);

}  // namespace tsql
