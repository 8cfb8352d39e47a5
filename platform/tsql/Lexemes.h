#pragma once
// Pieces of lexing the tokenizer and the literal scan share: what goes on a word, what ends a
// quoted text, a block comment and a number. Quoted texts are searched eight characters at a time.
// Also the copy of the short runs between literals, which the scan and the templates write.

#include <QChar>
#include <QtGlobal>

#include <algorithm>
#include <array>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsql::detail {

// Between a save's literals there is mostly a comma or a short literal: a run of up to eight
// characters is copied here rather than by a call.
inline QChar* copyShort(const QChar* from, const QChar* to, QChar* out) {
  if (to - from > 8) return std::copy(from, to, out);
  while (from != to) *out++ = *from++;
  return out;
}

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// ASCII characters that go on a word, from a table: letters, digits, _, # and $.
constexpr std::array<bool, 128> kWordChar = [] {
  std::array<bool, 128> t{};
  for (int c = 0; c < 128; ++c)
    t[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '#' || c == '$';
  return t;
}();
// Whether c goes on a word; past ASCII, letters and numbers do.
inline bool isWordChar(char16_t c) { return c < 128 ? kWordChar[c] : QChar(c).isLetterOrNumber(); }
inline bool isHexDigit(char16_t c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The first place from i on that holds c, or n.
inline qsizetype findUnit(const char16_t* p, qsizetype i, qsizetype n, char16_t c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(short(c));
  for (; i + 8 <= n; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, wanted)));
    if (m) return i + std::countr_zero(m) / 2;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == c) return i;
  return n;
}

// Past the closing c of a quoted text whose inside begins at i (c doubled inside), or -1.
inline qsizetype closeOf(const char16_t* p, qsizetype i, qsizetype n, char16_t c) {
  for (;;) {
    i = findUnit(p, i, n, c);
    if (i >= n) return -1;
    if (i + 1 < n && p[i + 1] == c) {
      i += 2;
      continue;
    }
    return i + 1;
  }
}

// Past a block comment that opens at i (they nest), or -1.
inline qsizetype pastComment(const char16_t* p, qsizetype i, qsizetype n) {
  int depth = 0;
  do {
    if (i + 1 < n && p[i] == u'/' && p[i + 1] == u'*') {
      ++depth;
      i += 2;
    } else if (i + 1 < n && p[i] == u'*' && p[i + 1] == u'/') {
      --depth;
      i += 2;
    } else {
      ++i;
    }
  } while (depth > 0 && i < n);
  return depth > 0 ? -1 : i;
}

// Past a number that begins at i; whole when it has neither a point nor an exponent.
inline qsizetype pastNumber(const char16_t* p, qsizetype i, qsizetype n, bool& whole) {
  while (i < n && isDigit(p[i])) ++i;
  whole = true;
  if (i < n && p[i] == u'.') {
    whole = false;
    ++i;
    while (i < n && isDigit(p[i])) ++i;
  }
  if (i < n && (p[i] == u'e' || p[i] == u'E')) {
    qsizetype k = i + 1;
    if (k < n && (p[k] == u'+' || p[k] == u'-')) ++k;
    if (k < n && isDigit(p[k])) {
      whole = false;
      i = k;
      while (i < n && isDigit(p[i])) ++i;
    }
  }
  return i;
}

}  // namespace tsql::detail
