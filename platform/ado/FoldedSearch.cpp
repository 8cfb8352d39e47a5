#include "platform/ado/FoldedSearch.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ado {

namespace {

// A UTF-16 unit folded as Qt folds it when the result is ASCII, else 128: the words are ASCII,
// so nothing else can match them. A few other units fold to ASCII (the Kelvin sign, the long
// s), so those ask Qt; ASCII folds here.
inline std::uint8_t fold(char16_t u) {
  if (u < 0x80) return std::uint8_t(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
  const char16_t f = QChar::isSurrogate(u) ? u : QChar::toCaseFolded(u);
  return f < 0x80 ? std::uint8_t(f) : std::uint8_t(0x80);
}

// The only units past ASCII that Qt folds into it (the tests read every unit to hold this).
char16_t otherFolding(char c) {
  if (c == 'k') return 0x212A;  // Kelvin sign
  if (c == 's') return 0x017F;  // long s
  return char16_t(static_cast<unsigned char>(c));
}

// How often a folded character is met in the statements searched, most often first: the
// rarest two of a word are tested first, so that few places need reading letter by letter.
int commonness(char c) {
  static constexpr char kByUse[] = " 0123456789,'.eaosrnitcldu()_-mpbgvfh=yqjzxwk@";
  const char* at = std::strchr(kByUse, c);
  return c == 0 || !at ? 0 : int(sizeof kByUse) - int(at - kByUse);
}

}  // namespace

FoldedSearch::FoldedSearch(const QStringList& words) {
  usable_ = words.size() <= 32;
  for (const QString& w : words) {
    usable_ = usable_ && !w.isEmpty();
    Word word;
    for (QChar c : w) {
      usable_ = usable_ && c.unicode() < 0x80;
      word.folded += char(fold(c.unicode()));
    }
    words_.push_back(std::move(word));
  }
  if (!usable_) return;
  for (Word& w : words_) {
    const QByteArray& f = w.folded;
    std::vector<qsizetype> order(size_t(f.size()));
    for (qsizetype i = 0; i < f.size(); ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return commonness(f[a]) < commonness(f[b]); });
    auto anchor = [&](qsizetype at) {
      const char c = f[at];
      const bool letter = c >= 'a' && c <= 'z';
      return Anchor{at, char16_t(letter ? 0x20 : 0), char16_t(c), otherFolding(c)};
    };
    w.first = anchor(order.front());
    w.second = anchor(order.size() > 1 ? order[1] : order.front());
  }
}

bool FoldedSearch::matchesAt(const char16_t* p, const Word& word) {
  const QByteArray& w = word.folded;
  for (qsizetype i = 0; i < w.size(); ++i)
    if (fold(p[i]) != std::uint8_t(w[i])) return false;
  return true;
}

namespace {

#if defined(__SSE2__)
// The places among eight that an anchor's character holds, two bits a place.
struct Lanes {
  __m128i lower, is, other;
  explicit Lanes(char16_t l, char16_t i, char16_t o)
      : lower(_mm_set1_epi16(short(l))),
        is(_mm_set1_epi16(short(i))),
        other(_mm_set1_epi16(short(o))) {}
  template <bool kOther>
  unsigned at(const char16_t* p) const {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i eq = _mm_cmpeq_epi16(_mm_or_si128(x, lower), is);
    if constexpr (kOther) eq = _mm_or_si128(eq, _mm_cmpeq_epi16(x, other));
    return unsigned(_mm_movemask_epi8(eq));
  }
};
#endif

}  // namespace

template <bool kOther>
bool FoldedSearch::occurs(const char16_t* p, qsizetype n, const Word& w) {
  const qsizetype last = n - w.folded.size();  // the last place the word may begin at
  qsizetype at = 0;
#if defined(__SSE2__)
  // Eight places at a time; a place is read letter by letter only when both its anchors
  // match, which the rarest two characters of a word seldom do.
  const Anchor &a = w.first, &b = w.second;
  const Lanes first(a.lower, a.is, a.other), second(b.lower, b.is, b.other);
  // Sixteen places a turn while the first anchor is missing from both halves, the common case:
  // one test for the two.
  for (; at + 15 <= last; at += 16) {
    unsigned m = first.at<kOther>(p + at + a.at) | first.at<kOther>(p + at + 8 + a.at) << 16;
    if (!m) continue;
    m &= (second.at<kOther>(p + at + b.at) | second.at<kOther>(p + at + 8 + b.at) << 16) &
         0x55555555u;
    for (; m; m &= m - 1)
      if (matchesAt(p + at + std::countr_zero(m) / 2, w)) return true;
  }
  for (; at + 7 <= last; at += 8) {
    unsigned m = first.at<kOther>(p + at + a.at);
    if (!m) continue;
    m &= second.at<kOther>(p + at + b.at) & 0x5555u;
    for (; m; m &= m - 1)
      if (matchesAt(p + at + std::countr_zero(m) / 2, w)) return true;
  }
#endif
  for (; at <= last; ++at)
    if (matchesAt(p + at, w)) return true;
  return false;
}

std::uint32_t FoldedSearch::scan(QStringView text, bool firstOnly) const {
  if (!usable_) return 0;
  const char16_t* const p = text.utf16();
  std::uint32_t got = 0;
  // Word by word: each pass is a tight loop over a text the cache already holds.
  for (size_t w = 0; w < words_.size(); ++w) {
    const Word& word = words_[w];
    const bool other = word.first.other != word.first.is || word.second.other != word.second.is;
    if (!(other ? occurs<true>(p, text.size(), word) : occurs<false>(p, text.size(), word)))
      continue;
    got |= 1u << w;
    if (firstOnly) break;
  }
  return got;
}

std::uint32_t FoldedSearch::found(QStringView text) const { return scan(text, false); }

}  // namespace ado
