/*
 * Cuts T-SQL text into tokens and reduces tokens to a literal-free key. One scanner, lex, finds
 * the lexemes: tokenize turns them all into tokens at once, while TokenReader keeps its offset and
 * slot counter between calls and so reads in portions. scanTokens builds a key and its literal
 * places from tokens already read. Both paths decide through SlotCounter which literals are slots.
 */
#include "platform/tsql/Tokenizer.h"

#include "platform/tsql/Lexemes.h"

#include <algorithm>
#include <array>

namespace tsql {

using namespace detail;

// Only the token's text is folded, and only a to z, so upper must be given in capitals. A shorter
// upper ends the loop at its 0 before anything past it is read; a longer one fails the last test:
// SEL against "SELECT" stops at 'E'. A bracketed [select] is a Name and never matches.
bool Token::isWord(const char* upper) const {
  if (kind != TokenKind::Word) return false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = upper[i];
    if (c == 0) return false;
    ushort u = text.at(i).unicode();
    if (u >= 'a' && u <= 'z') u -= 32;
    if (u != ushort(static_cast<unsigned char>(c))) return false;
  }
  return upper[n] == 0;
}

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }

// At most 30 characters, with line breaks made blanks, so that an error message stays on one line.
QString shortFrom(QStringView text, qsizetype from) {
  QString s = text.sliced(from, std::min<qsizetype>(30, text.size() - from)).toString();
  s.replace(u'\r', u' ').replace(u'\n', u' ');
  return s;
}

// The span covers the lexeme as written, quotes and N included; end is just past it.
struct Lexeme {
  TokenKind kind;
  qsizetype pos, end;
  bool national;
};

// The one scanner behind tokenize() and TokenReader: calls f for every
// lexeme from i on, until the text ends or f returns false; i is left after the last lexeme
// read. Every lexeme ends where a new one may begin, so a scan can go on from there.
template <class F>
std::optional<TokenizeError> lex(QStringView text, qsizetype& i, F&& f) {
  const qsizetype n = text.size();
  const QChar* s = text.constData();
  const char16_t* p = text.utf16();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      // Block comments nest in T-SQL.
      const qsizetype start = i;
      i = pastComment(p, i, n);
      if (i < 0)
        return TokenizeError{
            int(start),
            QStringLiteral("Comentario sin cerrar: /*%1").arg(shortFrom(text, start + 2))};
      continue;
    }
    Lexeme l{TokenKind::Op, i, i, false};
    // N belongs to a literal only when the apostrophe follows at once. This is tested before the
    // word branch, which would otherwise read N'abc' as the word N and a string.
    l.national = (c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'';
    if (c == u'\'' || l.national || c == u'[' || c == u'"') {
      const qsizetype open = i + (l.national ? 2 : 1);
      const QChar close = c == u'[' ? u']' : c == u'"' ? u'"' : u'\'';
      const qsizetype j = closeOf(p, open, n, close.unicode());
      if (j < 0) {
        if (close == u'\'')
          return TokenizeError{int(i),
                               QStringLiteral("Comilla sin cerrar después de la cadena '%1'.")
                                   .arg(shortFrom(text, open))};
        return TokenizeError{
            int(i), QStringLiteral("Nombre sin cerrar: %1%2").arg(c).arg(shortFrom(text, open))};
      }
      l.kind = close == u'\'' ? TokenKind::String : TokenKind::Name;
      i = j;
    } else if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
      // A binary literal: one word, which the engine reads as X'...'.
      qsizetype j = i + 2;
      while (j < n && isHexDigit(p[j])) ++j;
      // Being a Word, a binary literal gets no slot, so its value stays in the key.
      l.kind = TokenKind::Word;
      i = j;
    } else if (isDigit(c.unicode()) || (c == u'.' && i + 1 < n && isDigit(p[i + 1]))) {
      bool whole = true;
      l.kind = TokenKind::Number;
      i = pastNumber(p, i, n, whole);
    } else if (c == u'@') {
      qsizetype j = i + 1;
      // A second @ is part of the name: @@ROWCOUNT is one variable.
      if (j < n && s[j] == u'@') ++j;
      while (j < n && isWordChar(s[j].unicode())) ++j;
      l.kind = TokenKind::Variable;
      i = j;
    } else if (isWordStart(c)) {
      qsizetype j = i + 1;
      while (j < n && isWordChar(s[j].unicode())) ++j;
      l.kind = TokenKind::Word;
      i = j;
    } else {
      static const char* twoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||"};
      // Whatever no other branch takes becomes an operator of one character, so the scan always
      // moves on.
      i += 1;
      // Only these begin an operator of two characters; most operators are commas.
      if (i < n && (c == u'<' || c == u'>' || c == u'!' || c == u'|')) {
        for (const char* op : twoChar) {
          if (c == QLatin1Char(op[0]) && s[i] == QLatin1Char(op[1])) {
            ++i;
            break;
          }
        }
      }
    }
    l.end = i;
    // i is already past the lexeme when f stops the scan, so the next read neither repeats nor
    // loses one.
    if (!f(l)) break;
  }
  return std::nullopt;
}

bool spanIsTop(QStringView text, const Lexeme& l) {
  return l.kind == TokenKind::Word && l.end - l.pos == 3 &&
         QStringView(text).mid(l.pos, 3).compare(QLatin1String("TOP"), Qt::CaseInsensitive) == 0;
}

// Which literals are slots: every string; numbers but the row count of TOP, whose value
// decides the translation.
struct SlotCounter {
  int next = 0;
  int topState = 0;  // 1: after TOP, 2: after "TOP ("
  // Must see every lexeme in order, since a number is judged by what stands before it. In TOP (10)
  // the states go 1, 2, and 10 gets no slot; in TOP (5 + 3) the plus sets the state back to 0, so
  // 3 does get one.
  int take(QStringView text, const Lexeme& l) {
    const int state = topState;
    topState = spanIsTop(text, l)                                                  ? 1
               : (state == 1 && l.kind == TokenKind::Op && text.at(l.pos) == u'(') ? 2
                                                                                   : 0;
    if (l.kind == TokenKind::String) return next++;
    if (l.kind == TokenKind::Number && state == 0) return next++;
    return -1;
  }
};

QString unquoted(const QString& text, qsizetype from, qsizetype to, QChar quote) {
  QString v = text.mid(from, to - from);
  if (v.contains(quote)) v.replace(QString(2, quote), QString(quote));
  return v;
}

// The token of a lexeme. raw: its text points into text where it is the text as written.
Token tokenOf(const QString& text, const Lexeme& l, SlotCounter& counter, bool raw) {
  Token t;
  t.kind = l.kind;
  t.pos = int(l.pos);
  t.end = int(l.end);
  t.national = l.national;
  t.slot = counter.take(text, l);
  auto written = [&](qsizetype from, qsizetype to) {
    return raw ? QString::fromRawData(text.constData() + from, to - from)
               : text.mid(from, to - from);
  };
  // A text with a doubled quote differs from what is written, so it is copied even when raw.
  auto inner = [&](qsizetype from, qsizetype to, QChar quote) {
    return raw && !QStringView(text).sliced(from, to - from).contains(quote)
               ? written(from, to)
               : unquoted(text, from, to, quote);
  };
  // Only a binary literal can be a Word that begins with 0, as words never start with a digit:
  // 0x1F gets the text X'1F'.
  if (l.kind == TokenKind::String)
    t.text = inner(l.pos + (l.national ? 2 : 1), l.end - 1, u'\'');
  else if (l.kind == TokenKind::Name)
    t.text = inner(l.pos + 1, l.end - 1, text.at(l.pos) == u'[' ? u']' : u'"');
  else if (l.kind == TokenKind::Word && l.end - l.pos > 1 && text.at(l.pos) == u'0')
    t.text = QStringLiteral("X'") + text.mid(l.pos + 2, l.end - l.pos - 2) + u'\'';
  else
    t.text = written(l.pos, l.end);
  return t;
}

}  // namespace

// Tokens are appended to out, and those before an error stay there.
std::optional<TokenizeError> tokenize(const QString& text, std::vector<Token>& out) {
  SlotCounter counter;
  qsizetype from = 0;
  return lex(text, from, [&](const Lexeme& l) {
    out.push_back(tokenOf(text, l, counter, false));
    return true;
  });
}

struct TokenReader::Counter : SlotCounter {};

TokenReader::TokenReader(const QString& text) : text_(text), counter_(new Counter) {}
// Defined here because deleting counter_ needs the whole Counter, which the header only declares.
TokenReader::~TokenReader() = default;

std::optional<TokenizeError> TokenReader::read(std::vector<Token>& out, size_t count) {
  // Without this, --count would wrap around below and the whole text would be read.
  if (count == 0) return std::nullopt;
  auto err = lex(text_, next_, [&](const Lexeme& l) {
    out.push_back(tokenOf(text_, l, *counter_, true));
    // Stops right after the last token wanted, before any blanks that follow: two tokens of
    // "SELECT 1 " leave next_ at 8 of 9, so done() is still false and the next read adds nothing.
    return --count > 0;
  });
  // An unclosed comment leaves next_ negative and an unclosed quote leaves it at the opening; at
  // the end, done() holds and a later read finds nothing.
  if (err) next_ = text_.size();
  return err;
}

std::optional<TokenizeError> TokenReader::rest() {
  return lex(text_, next_, [](const Lexeme&) { return true; });
}

namespace {

// The key's character for a literal: its kind, and for a number whether it is whole.
QChar keyMark(const QChar* s, const Lexeme& l) {
  // N'a' and 'a' get the same mark, and the N is not in the key; only the slot's national tells
  // them apart. 1.5 and 1 get different marks.
  if (l.kind == TokenKind::String) return QChar(u'\x01');
  for (qsizetype i = l.pos; i < l.end; ++i)
    if (!isDigit(s[i].unicode())) return QChar(u'\x02');
  return QChar(u'\x03');
}

}  // namespace

bool scanTokens(QStringView text, const Token* begin, const Token* end, LiteralScan& out) {
  out.literals.clear();
  if (begin == end) {
    out.key.resize(0);  // keeps its buffer for the next statement
    return true;
  }
  const qsizetype first = begin->pos, last = (end - 1)->end;
  // Such characters in the text could be taken for marks. The key is left as it was then, not to
  // be used.
  if (holdsAnyOf(text.sliced(first, last - first), 1, 3)) return false;
  // Room enough: a literal has at least one character and becomes exactly one.
  out.key.resize(last - first);
  const QChar* const s = text.constData();
  QChar* k = out.key.data();
  qsizetype copied = first;
  // Counts from 0 at begin, whatever slots the tokens carry from the text before it.
  SlotCounter counter;
  for (const Token* t = begin; t != end; ++t) {
    // A GO made a separator is no literal and no TOP, whatever its kind now.
    const Lexeme l{t->kind, t->pos, t->end, t->national};
    if (counter.take(text, l) < 0) continue;
    // Blanks and comments between literals are copied as written: a = 'x' + 12 gives "a = ", \x01,
    // " + ", \x03, nine characters for twelve.
    k = std::copy(s + copied, s + l.pos, k);
    *k++ = keyMark(s, l);
    copied = l.end;
    out.literals.push_back({int(l.pos), int(l.end), l.kind == TokenKind::String, l.national});
  }
  k = std::copy(s + copied, s + last, k);
  out.key.resize(k - out.key.constData());
  return true;
}

// it's becomes 'it''s', and an empty value becomes ''. No N is written.
QString quoteLiteral(const QString& value) {
  QString out;
  out.reserve(value.size() + 2);
  out += u'\'';
  for (QChar c : value) {
    if (c == u'\'') out += u'\'';
    out += c;
  }
  out += u'\'';
  return out;
}

// Only the double quote needs doubling: a"b becomes "a""b".
QString quoteName(const QString& name) {
  QString out = name;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

}  // namespace tsql
