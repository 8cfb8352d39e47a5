// The literal scan of a batch: where its literals are, and its key. Every batch the cache
// meets is read here, a whole voucher's save too, so it reads the text itself instead of
// making tokens: a table of character classes, quoted texts skipped eight characters at a
// time, nothing allocated. It must see the literals tokenize() numbers, lexeme for lexeme
// (the tests and the fuzzer compare the two).

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/tsql/Lexemes.h"
#include "platform/tsql/Tokenizer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsql {

using namespace detail;

namespace {

// What an ASCII character begins, as the tokenizer reads it.
enum Class : std::uint8_t {
  kOther,   // an operator of its own (one of two characters changes no literal)
  kBlank,   // what QChar::isSpace says of ASCII
  kWord,    // a letter, _ or #
  kN,       // a word, or N'...'
  kDigit,   // 1-9: a number
  kZero,    // a number, or 0x...: a word
  kQuote,   // '
  kDouble,  // "
  kOpen,    // [
  kDash,    // - or a comment
  kSlash,   // / or a comment
  kDot,     // . or a number
  kAt,      // @variable
  kParen,   // ( after TOP keeps its number out of the literals
};

constexpr std::array<std::uint8_t, 128> kClass = [] {
  std::array<std::uint8_t, 128> t{};
  for (int c = 0; c < 128; ++c) {
    std::uint8_t k = kOther;
    if (c == ' ' || (c >= 9 && c <= 13)) k = kBlank;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#') k = kWord;
    if (c == 'N' || c == 'n') k = kN;
    if (c >= '1' && c <= '9') k = kDigit;
    if (c == '0') k = kZero;
    if (c == '\'') k = kQuote;
    if (c == '"') k = kDouble;
    if (c == '[') k = kOpen;
    if (c == '-') k = kDash;
    if (c == '/') k = kSlash;
    if (c == '.') k = kDot;
    if (c == '@') k = kAt;
    if (c == '(') k = kParen;
    t[size_t(c)] = k;
  }
  return t;
}();

// Past the word characters from i on. Most of a save is column names: they are read eight
// characters at a time while those are ASCII.
inline qsizetype pastWord(const char16_t* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
  auto within = [](__m128i x, char16_t lo, char16_t hi) {
    return _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(short(lo - 1))),
                         _mm_cmplt_epi16(x, _mm_set1_epi16(short(hi + 1))));
  };
  for (; i + 8 <= n; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Units past 0x7FFF compare as negative: none of them is taken here.
    __m128i on = _mm_or_si128(within(_mm_or_si128(x, _mm_set1_epi16(0x20)), u'a', u'z'),
                              within(x, u'0', u'9'));
    on = _mm_or_si128(on, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'_')));
    on = _mm_or_si128(on, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'#')));
    on = _mm_or_si128(on, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'$')));
    const unsigned off = ~unsigned(_mm_movemask_epi8(on)) & 0xFFFFu;
    if (off) {
      i += std::countr_zero(off) / 2;
      break;
    }
  }
#endif
  while (i < n && isWordChar(p[i])) ++i;
  return i;
}

bool isTop(const char16_t* p) {
  return (p[0] | 0x20) == u't' && (p[1] | 0x20) == u'o' && (p[2] | 0x20) == u'p';
}

// Reads the text, calling slot(pos, end, string, national, whole) for every literal until it
// answers false. False on a lexical error.
template <class Slot>
bool readLiterals(const char16_t* p, qsizetype n, Slot&& slot) {
  // 1: the last lexeme was TOP; 2: it was the ( after TOP. A number then is no literal.
  int top = 0;
  qsizetype i = 0;
  while (i < n) {
    const char16_t c = p[i];
    const int k = c < 128              ? int(kClass[c])
                  : QChar::isSpace(c)  ? int(kBlank)
                  : QChar::isLetter(c) ? int(kWord)
                                       : int(kOther);
    switch (k) {
      case kBlank:
        ++i;
        continue;  // a blank is no lexeme: TOP stays TOP
      case kDash:
        if (i + 1 < n && p[i + 1] == u'-') {
          while (i < n && p[i] != u'\n' && p[i] != u'\r') ++i;
          continue;
        }
        ++i;
        top = 0;
        continue;
      case kSlash:
        if (i + 1 < n && p[i + 1] == u'*') {
          i = pastComment(p, i, n);
          if (i < 0) return false;
          continue;
        }
        ++i;
        top = 0;
        continue;
      case kN:
        if (i + 1 < n && p[i + 1] == u'\'') {
          const qsizetype end = closeOf(p, i + 2, n, u'\'');
          if (end < 0) return false;
          if (!slot(i, end, true, true, false)) return true;
          i = end;
          top = 0;
          continue;
        }
        [[fallthrough]];
      case kWord: {
        const qsizetype from = i;
        i = pastWord(p, i + 1, n);
        top = i - from == 3 && isTop(p + from) ? 1 : 0;
        continue;
      }
      case kQuote: {
        const qsizetype end = closeOf(p, i + 1, n, u'\'');
        if (end < 0) return false;
        if (!slot(i, end, true, false, false)) return true;
        i = end;
        top = 0;
        continue;
      }
      case kDouble:
      case kOpen: {
        const qsizetype end = closeOf(p, i + 1, n, k == kOpen ? u']' : u'"');
        if (end < 0) return false;
        i = end;
        top = 0;
        continue;
      }
      case kZero:
        if (i + 1 < n && (p[i + 1] == u'x' || p[i + 1] == u'X')) {
          for (i += 2; i < n && isHexDigit(p[i]);) ++i;
          top = 0;
          continue;
        }
        [[fallthrough]];
      case kDigit:
      number : {
        bool whole = true;
        const qsizetype end = pastNumber(p, i, n, whole);
        if (top == 0 && !slot(i, end, false, false, whole)) return true;
        i = end;
        top = 0;
        continue;
      }
      case kDot:
        if (i + 1 < n && isDigit(p[i + 1])) goto number;
        ++i;
        top = 0;
        continue;
      case kAt:
        ++i;
        if (i < n && p[i] == u'@') ++i;
        while (i < n && isWordChar(p[i])) ++i;
        top = 0;
        continue;
      case kParen:
        ++i;
        top = top == 1 ? 2 : 0;
        continue;
      default:
        ++i;
        top = 0;
        continue;
    }
  }
  return true;
}

}  // namespace

bool scanLiterals(QStringView text, LiteralScan& out, qsizetype longestKey) {
  // The key writes a literal as \x01..\x03: a text holding those has no key.
  return !holdsAnyOf(text, 1, 3) && scanLiteralsOfPlainText(text, out, longestKey);
}

bool scanLiteralsOfPlainText(QStringView text, LiteralScan& out, qsizetype longestKey) {
  // The key is never longer than the text (a literal becomes one character): it is written
  // straight into a buffer of that size, kept from the last batch.
  const qsizetype n = text.size();
  const qsizetype room = longestKey < 0 ? n : std::min(n, longestKey + 1);
  out.key.resize(room);
  QChar* const key = out.key.data();
  QChar* k = key;
  const QChar* const q = text.constData();
  out.literals.clear();
  qsizetype copied = 0;  // the text between literals goes into the key as it is
  bool tooLong = false;
  // Whether the key, given more characters, would pass longestKey. Looked at for literals
  // only: what lies between them is looked at with the next one, or at the end.
  auto passes = [&](qsizetype more) {
    tooLong = longestKey >= 0 && (k - key) + more > longestKey;
    return tooLong;
  };
  const bool read = readLiterals(
      text.utf16(), n, [&](qsizetype pos, qsizetype end, bool string, bool national, bool whole) {
        if (passes(pos - copied + 1)) return false;
        k = copyShort(q + copied, q + pos, k);
        *k++ = QChar(string ? u'\x01' : whole ? u'\x03' : u'\x02');
        copied = end;
        out.literals.push_back({int(pos), int(end), string, national});
        return true;
      });
  if (tooLong || passes(n - copied)) {
    out.key.resize(longestKey + 1);
    return true;
  }
  k = std::copy(q + copied, q + n, k);
  out.key.resize(k - key);
  return read;
}

}  // namespace tsql
